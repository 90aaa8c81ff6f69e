#include "app/reports/model/ReportTemplates.h"

#include "app/document/APFilter.h"
#include "app/document/CZubDoc.h"
#include "app/heatmap/GridLayout.h"
#include "app/reports/model/ReportModel.h"
#include "app/reports/model/Viewport.h"
#include "app/shell/base/XString.h"

namespace {

using Images = std::map<QString, QByteArray>;

void CopyImageOf(const ReportItem& item, const Images& from, Images& to) {
    if (const auto image = from.find(CZubDoc::GetImageName(item.Stored("ImageFile"))); image != from.end())
        to.insert(*image);
}

void FitToSurvey(ReportItem item, const CZubDoc& survey, const MapRect& extent) {
    if (const QString filter = item.Stored("APFilter"); !filter.isEmpty() && filter != AllAPsFilter) {
        std::vector<int> kept;
        for (const QString& field : filter.split(',', Qt::SkipEmptyParts)) {
            if (const int value = XString::ToInt(field); value < std::ssize(survey.accessPoints))
                kept.push_back(value);
        }
        item.Set("APFilter", FormatAPFilter(kept));
    }
    if (item.Stored("APFilter").isEmpty())
        item.Remove("APFilter");
    if (!ReadViewport(item, extent))
        item.Remove("Viewport");
}

} // namespace

Status ReportTemplates::Load(const QString& path) {
    CZubDoc file;
    if (!file.Load(path))
        return Status::Failure(QString("The survey file '%1' could not be loaded.").arg(path));
    for (const QDomElement& element : file.report.Items()) {
        m_items.emplace_back(element);
        CopyImageOf(m_items.back(), file.reportImages, m_images);
    }
    return Status::Ok();
}

int ReportTemplates::ReportItemCount() const {
    return static_cast<int>(std::ranges::count(m_items, false, &ReportItem::IsQuickView));
}

ReportItem ReportTemplates::AddTo(CZubDoc& survey, bool replaceQuickViews) const {
    const MapRect extent = CalcSurveyExtent(survey);
    ReportItem first;
    for (const ReportItem& source : m_items) {
        if (source.IsQuickView() && !replaceQuickViews)
            continue;
        const ReportItem item = source.IsQuickView() ? UpdateQuickItem(survey.report, source)
                                                     : InsertReportItem(survey.report, source, AtEndOfReport);
        FitToSurvey(item, survey, extent);
        CopyImageOf(item, m_images, survey.reportImages);
        if (first.IsNull() && !source.IsQuickView())
            first = item;
    }
    return first;
}

Status SaveReportTemplate(const CZubDoc& survey, const QString& path, TemplateContents contents) {
    // The template would take the place of the survey and all its measurements.
    if (!survey.FilePath().isEmpty() && QFileInfo(path) == QFileInfo(survey.FilePath()))
        return Status::Failure(QString("'%1' is the open survey.  Choose another name for the template.").arg(path));

    CZubDoc file;
    file.New();
    file.report = survey.report;
    for (const QDomElement& element : file.report.Items()) {
        const ReportItem item(element);
        if (item.IsQuickView() ? contents.quickViews : item.IsChecked() || contents.uncheckedItems)
            CopyImageOf(item, survey.reportImages, file.reportImages);
        else
            RemoveReportItem(file.report, item);
    }
    if (file.report.Items().empty())
        return Status::Failure(NoReportItemsMessage);
    if (!file.Save(path))
        return Status::Failure(QString("The survey file '%1' could not be created.").arg(path));
    return Status::Ok();
}
