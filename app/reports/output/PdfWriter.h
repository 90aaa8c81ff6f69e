#pragma once

#include "app/reports/output/PdfPages.h"
#include "app/reports/output/ReportWriter.h"

#include <QSaveFile>

/// Lays each item out on a framed page of its own, running on where it must, and paints all pages at the end.
class PdfWriter : public ReportWriter {
public:
    PdfWriter(const CZubDoc& survey, const ReportSettings& settings, int itemCount);

    Status Open() override;
    Status WritePage(const ReportItem& item, const RptPageOutput& page) override;
    Status Finish() override;

private:
    void WriteFigure(const ReportItem& item, const RptPageOutput& page, int heightToSpare);
    void PaintFrame(QPainter& painter) const;
    void PaintHeaderAndFooter(QPainter& painter, int pageIndex) const;

    QSaveFile m_file;
    PdfPages m_pages;
    bool m_startsWithTitlePage = false;
};
