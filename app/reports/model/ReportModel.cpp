#include "app/reports/model/ReportModel.h"

#include "app/document/CZubDoc.h"
#include "app/reports/model/DefaultTexts.h"

namespace {

ReportItem Import(CXMarkup& report, const ReportItem& source) {
    return ReportItem(report.Root().ownerDocument().importNode(source.Element(), true).toElement());
}

void Place(CXMarkup& report, const ReportItem& item, int position) {
    const std::vector<ReportItem> items = ReportItems(report);
    if (position < std::ssize(items))
        report.Root().insertBefore(item.Element(), items[position].Element());
    else
        report.Root().insertAfter(item.Element(), report.Root().lastChildElement("Item"));
}

} // namespace

std::vector<ReportItem> ReportItems(const CXMarkup& report) {
    std::vector<ReportItem> items;
    for (const QDomElement& element : report.Items()) {
        if (const ReportItem item(element); !item.IsQuickView())
            items.push_back(item);
    }
    return items;
}

std::vector<ReportItem> CheckedReportItems(const CXMarkup& report) {
    std::vector<ReportItem> items = ReportItems(report);
    std::erase_if(items, [](const ReportItem& item) { return !item.IsChecked(); });
    return items;
}

ReportItem FindQuickView(const CXMarkup& report, const QString& type) {
    for (const QDomElement& element : report.Items()) {
        if (const ReportItem item(element); item.IsQuickView() && item.Type() == type)
            return item;
    }
    return {};
}

std::vector<ReportItem> EnsureQuickViews(CXMarkup& report) {
    std::vector<ReportItem> views;
    for (const ItemTypeSpec& spec : ItemCatalogue()) {
        ReportItem view = FindQuickView(report, spec.type);
        if (view.IsNull()) {
            view = ReportItem(report.Root().ownerDocument().createElement("Item"));
            view.Set("Type", spec.type);
            view.Set("Name", spec.name);
            view.SetQuickView(true);
            report.Root().insertBefore(view.Element(), {});
        }
        views.push_back(view);
    }
    return views;
}

ReportItem UpdateQuickItem(CXMarkup& report, const ReportItem& source) {
    const ReportItem old = FindQuickView(report, source.Type());
    if (old.IsNull())
        return {};
    const ReportItem view = Import(report, source);
    report.Root().replaceChild(view.Element(), old.Element());
    return view;
}

ReportItem InsertReportItem(CXMarkup& report, const ReportItem& source, int position) {
    ReportItem item = Import(report, source);
    item.SetQuickView(false);
    Place(report, item, position);
    return item;
}

ReportItem InsertNewCopy(CZubDoc& survey, const ReportItem& source, int position, const CZubDoc* secondary) {
    ReportItem item = InsertReportItem(survey.report, source, position);
    item.Remove("Checked");
    for (const char* key : {"Title", "Caption"}) {
        if (source.IsQuickView() && item.Has(key) && item.Stored(key).isEmpty()) {
            item.SetDefaulted(key, true);
            RefreshDefaultText(item, key, survey, secondary);
        }
    }
    return item;
}

bool MoveReportItem(CXMarkup& report, const ReportItem& item, int position) {
    const std::vector<ReportItem> items = ReportItems(report);
    const int count = static_cast<int>(items.size());
    const int from = static_cast<int>(std::ranges::find(items, item) - items.begin());
    position = std::min(position, count);
    if (from == count || position == from || position == from + 1)
        return false;
    RemoveReportItem(report, item);
    Place(report, item, position > from ? position - 1 : position);
    return true;
}

void RemoveReportItem(CXMarkup& report, const ReportItem& item) {
    report.Root().removeChild(item.Element());
}

void AddMissingOptions(ReportItem item) {
    for (const OptionSpec& option : FindItemType(item.Type()).options) {
        if (option.editor != OptionEditor::None && !item.Has(option.key))
            item.Set(option.key, {});
    }
}

QString StoreEditedOption(ReportItem item, const QString& key, const QString& value) {
    const QString previous = item.Set(key, value == GetDefault(item.Type(), key) ? QString() : value);
    item.SetDefaulted(key, false);
    return previous;
}

ReportItem AddPredictImageItem(CZubDoc& survey, const QString& imageFile, const QString& title, const QString& caption,
                               const QString& description) {
    EnsureQuickViews(survey.report);
    ReportItem item = InsertReportItem(survey.report, FindQuickView(survey.report, "image"), AtEndOfReport);
    item.Remove("Checked");
    item.Set("Name", "Simulation Image");
    StoreEditedOption(item, "ImageFile", imageFile);
    StoreEditedOption(item, "Title", title);
    StoreEditedOption(item, "Caption", caption);
    StoreEditedOption(item, "Description", description);
    survey.AddFileImage(imageFile);
    return item;
}
