#pragma once

#include "app/reports/model/ReportItem.h"
#include "app/reports/output/RptPageOutput.h"
#include "app/shell/base/Status.h"

class CZubDoc;

enum class PaperSize { A4 = 0, A3 = 1, Letter = 2, Legal = 3, Ledger = 4 };

/// What the user chose for one generation.
struct ReportSettings {
    QString path; ///< Of the output file, with its extension.
    ReportFormat format = ReportFormat::Pdf;
    int imageSize = 1000; ///< The longer side of a page image, in pixels.
    bool reduceColors = false;
    PaperSize paper = PaperSize::A4;
    bool landscape = false;
};

/// Writes a report in one format. The generator calls Open, then for each item PreparePage, the item's renderer and
/// WritePage, and at last Finish.
///
/// An earlier report of the same name is replaced only by a Finish that succeeds. A writer that is destroyed before
/// that leaves nothing behind.
class ReportWriter {
public:
    ReportWriter(const CZubDoc& survey, ReportSettings settings, int itemCount);
    virtual ~ReportWriter() = default;

    virtual Status Open() = 0;
    virtual void PreparePage(const ReportItem&, RptPageOutput&) {}
    virtual Status WritePage(const ReportItem& item, const RptPageOutput& page) = 0;
    virtual Status Finish() = 0;

protected:
    /// The survey's name, or a general title if it has none.
    QString ReportTitle() const;
    /// The report property "PageHeader" or "PageFooter" for a page, counted from 0, with its macros filled in.
    QString PageText(const QString& property, int pageIndex, int pageCount) const;
    int StartingPageNumber() const;
    /// "Figure 3:" or, without a caption, "Figure 3", for the next figure. Empty if figures are not numbered.
    QString TakeFigureLabel(bool hasCaption);
    static Status CouldNotCreate(const QString& path);

    const CZubDoc& m_survey;
    const ReportSettings m_settings;
    const int m_itemCount;

private:
    int m_nextFigure = 1;
};

/// Fills in @PAGES, @PAGE, @DATE, @TIME and @TITLE.
QString ExpandMacros(QString text, int pageNumber, int pageCount, const QString& title);
