#pragma once

#include "app/heatmap/CoverageGrid.h"
#include "app/heatmap/MapLabels.h"
#include "app/reports/model/ChannelGroups.h"
#include "app/reports/model/ReportItem.h"

// The options of the coverage, channel, data-rate and survey maps.

CoverageOptions ReadCoverageOptions(const ReportItem& item);
LabelMode AreaLabelMode(const ReportItem& item);

/// The channels of a channel map: those of its groups, or else its single channels, or else all.
ChannelSet ParseChannelGroups(const ReportItem& item);

/// After a single channel was ticked or cleared: names the group that the channels now make up, if they do.
void SyncChannelGroups(ReportItem item);
/// After a group was ticked or cleared, or with `none` that entry: lists the channels of the groups.
void SyncChannelLists(ReportItem item, bool none);
