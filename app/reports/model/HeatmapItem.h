#pragma once

#include "app/heatmap/CContourGraph.h"
#include "app/heatmap/LegendModel.h"
#include "app/reports/model/ReportItem.h"

// The options of the heat map, the interference heat map and the difference heat map.

/// An unknown "ValueToGraph" counts as Signal.
HeatmapValueKind ValueKindOf(const ReportItem& item);

/// The item's colours or the default ones, in the style that the user has chosen.
LegendStyle LegendStyleOf(const ReportItem& item);

/// An end of the legend that is taken from the data.
constexpr int kAutomaticLegendEnd = 0;

/// An item's legend, in the numbers of its kind: dBm for signal and noise, otherwise positive ones, and either for a
/// difference.
struct LegendSettings {
    int lowerLimit = 0; ///< what the user may enter
    int upperLimit = 0;
    int minimum = kAutomaticLegendEnd;
    int maximum = kAutomaticLegendEnd;
    std::array<int, 2> thresholds{};
};

/// Reads the legend's options and writes them back. Numbers that were meant for another value kind are moved by 100.
LegendSettings ApplyLegendSettings(ReportItem item);

/// Brings the stored thresholds within what any legend can show.
void ClampLegendThresholds(ReportItem item);

/// After the value kind has changed: moves "MinSNR" by 100 if it was meant for the other kind. Returns its text.
QString AdaptMinimumSignal(ReportItem item);

/// Stores the colours and the markers of a legend that the user has edited. Says whether the item changed.
bool StoreEditedLegend(ReportItem item, const LegendModel& legend);

/// A typed end of the legend, corrected if need be, and then with the reason.
struct CheckedLegendEnd {
    int value;
    QString complaint = {};
};

CheckedLegendEnd CheckLegendMinimum(const LegendSettings& typed);
CheckedLegendEnd CheckLegendMaximum(const LegendSettings& typed);
