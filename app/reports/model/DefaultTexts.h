#pragma once

#include "app/reports/model/ReportItem.h"

class CZubDoc;

// The texts that describe an item by its options. All are plain, except the tooltip. `secondary` is the second survey
// of a difference map, or null when it compares the survey with itself.

QString GetDefaultTitle(const ReportItem& item);
QString GetDefaultCaption(const ReportItem& item, const CZubDoc& survey, const CZubDoc* secondary = nullptr);

/// Generates "Title" or "Caption" again, unless the user has written it. Says whether it did.
bool RefreshDefaultText(ReportItem item, const QString& key, const CZubDoc& survey, const CZubDoc* secondary = nullptr);

/// The default title over the default caption, as rich text.
QString ReportItemToolTip(const ReportItem& item, const CZubDoc& survey, const CZubDoc* secondary = nullptr);

/// Names the networks that an AP filter text selects whole, then the other access points; or its spectrum channels.
QString DescribeAPFilter(const QString& apFilter, const CZubDoc& survey);

/// The option "SecondaryAPFilter" ("AP#2,AP#5") as an AP filter text ("1,4"), and back.
QString APFilterFromLabels(const QString& labels);
QString LabelsFromAPFilter(const QString& apFilter);
