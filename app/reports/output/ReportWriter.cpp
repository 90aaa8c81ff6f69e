#include "app/reports/output/ReportWriter.h"

#include "app/document/CZubDoc.h"
#include "app/reports/model/ReportPropertyValues.h"
#include "app/shell/base/Text.h"

ReportWriter::ReportWriter(const CZubDoc& survey, ReportSettings settings, int itemCount)
    : m_survey(survey), m_settings(std::move(settings)), m_itemCount(itemCount) {}

QString ReportWriter::ReportTitle() const {
    const QString& name = m_survey.props.surveyName;
    return name.isEmpty() ? "Halvern Site Survey Report" : name;
}

QString ReportWriter::PageText(const QString& property, int pageIndex, int pageCount) const {
    return ExpandMacros(m_survey.GetReportProperty(property), StartingPageNumber() + pageIndex, pageCount,
                        ReportTitle());
}

int ReportWriter::StartingPageNumber() const {
    return ReportPropertyNumber(m_survey, "StartingPageNumber");
}

QString ReportWriter::TakeFigureLabel(bool hasCaption) {
    if (m_survey.GetReportProperty("IncludeFigureNumbers") != "Yes")
        return {};
    return QString("Figure %1%2").arg(m_nextFigure++).arg(hasCaption ? ":" : "");
}

Status ReportWriter::CouldNotCreate(const QString& path) {
    return Status::Failure(QString("The file \"%1\" could not be created.  Make sure you have write permission to the "
                                   "folder. The report was not generated.")
                               .arg(path));
}

QString ExpandMacros(QString text, int pageNumber, int pageCount, const QString& title) {
    // @PAGES starts with @PAGE, and the title may hold anything, so the order matters.
    return text.replace("@PAGES", QString::number(pageCount))
        .replace("@PAGE", QString::number(pageNumber))
        .replace("@DATE", FormatLocaleDateTime("current", {}, false))
        .replace("@TIME", FormatLocaleDateTime({}, "current", false))
        .replace("@TITLE", title);
}
