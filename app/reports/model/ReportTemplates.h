#pragma once

#include "app/reports/model/ReportItem.h"
#include "app/shell/base/Status.h"

#include <map>

class CZubDoc;

/// The items of one or more templates, which are survey files whose data is ignored.
class ReportTemplates {
public:
    /// Reads one more file.
    Status Load(const QString& path);

    int ReportItemCount() const;
    bool HasQuickViews() const { return ReportItemCount() < std::ssize(m_items); }

    /// Appends the report items to the survey's report, without the access points and viewports that don't fit it.
    /// Returns the first one added; null if there are none.
    ReportItem AddTo(CZubDoc& survey, bool replaceQuickViews) const;

private:
    std::vector<ReportItem> m_items;
    std::map<QString, QByteArray> m_images;
};

struct TemplateContents {
    bool quickViews = false;
    bool uncheckedItems = false;
};

/// Writes the survey's ticked report items, and what else is asked for, as a template.
Status SaveReportTemplate(const CZubDoc& survey, const QString& path, TemplateContents contents);

inline const QString NoReportItemsMessage = QStringLiteral("No report items were found.");
