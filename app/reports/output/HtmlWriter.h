#pragma once

#include "app/reports/output/ReportWriter.h"

#include <QHash>
#include <QSaveFile>

/// Writes one HTML file from the templates "GraphHeader.html" and "GraphPage.html", with its images beside it or, for
/// self-contained HTML, inside it.
class HtmlWriter : public ReportWriter {
public:
    using ReportWriter::ReportWriter;
    ~HtmlWriter() override;

    Status Open() override;
    Status WritePage(const ReportItem& item, const RptPageOutput& page) override;
    Status Finish() override;

private:
    bool EmbedsImages() const { return m_settings.format == ReportFormat::SelfContainedHtml; }
    Status AddPageImage(const QImage& image, QString& src);
    Status CopyBorderImages();
    Status Write(const QString& html);

    QSaveFile m_file;
    QString m_pageTemplate;
    QHash<QString, QString> m_placeholders;
    QStringList m_newFiles; ///< Removed again unless the report is finished.
    int m_pageIndex = 0;
};
