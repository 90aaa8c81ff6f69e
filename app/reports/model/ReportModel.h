#pragma once

#include "app/reports/model/ReportItem.h"

class CXMarkup;
class CZubDoc;

// The list of a report's items. Nothing here marks the survey modified.

/// The items that are not quick views, in report order.
std::vector<ReportItem> ReportItems(const CXMarkup& report);
/// Those of them that are ticked.
std::vector<ReportItem> CheckedReportItems(const CXMarkup& report);

/// The quick view of a type; null if the report has none.
ReportItem FindQuickView(const CXMarkup& report, const QString& type);
/// One quick view per type, in catalogue order. Missing ones are added.
std::vector<ReportItem> EnsureQuickViews(CXMarkup& report);
/// Puts a copy of `source` in place of the quick view of its type. Null if the report has none.
ReportItem UpdateQuickItem(CXMarkup& report, const ReportItem& source);

/// Inserts a copy of `source`, which may belong to any report or none, so that it is report item number `position`,
/// counted from 0; a position beyond the end appends it. It is no quick view, but otherwise the same.
ReportItem InsertReportItem(CXMarkup& report, const ReportItem& source, int position);
constexpr int AtEndOfReport = std::numeric_limits<int>::max();

/// What Add, Duplicate and Paste do: inserts a ticked copy. The copy of a quick view gets the default title and caption
/// where it has empty ones. `secondary` is the second survey of a difference map, if one is loaded.
ReportItem InsertNewCopy(CZubDoc& survey, const ReportItem& source, int position, const CZubDoc* secondary = nullptr);

/// Moves a report item in front of the one that is now number `position`. False if it is there already.
bool MoveReportItem(CXMarkup& report, const ReportItem& item, int position);
void RemoveReportItem(CXMarkup& report, const ReportItem& item);

/// Gives the item an empty element for every editable option that it lacks.
void AddMissingOptions(ReportItem item);

/// Stores the user's edit of an option, empty if it is the default, and returns what was stored before.
QString StoreEditedOption(ReportItem item, const QString& key, const QString& value);

/// Appends an image item for a picture of the predictive view, and takes the picture into the survey.
ReportItem AddPredictImageItem(CZubDoc& survey, const QString& imageFile, const QString& title, const QString& caption,
                               const QString& description);
