#pragma once

#include "app/heatmap/LegendColors.h"
#include "app/shell/base/Units.h"

#include <cstdint>

struct SurveyData;

enum class LevelOfDetail { Low, Medium, High };

/// What every map of a survey depends on besides its readings.
///
/// `For` and the legend functions below are all that reads the settings or the report definition. Everything else in
/// this folder works from its arguments alone, and may run on any thread while those don't change.
struct MapSettings {
    /// Grids are laid out in whole feet or metres, which this folder calls "units".
    Unit unit = Unit::Metres;
    LevelOfDetail detail = LevelOfDetail::Medium;
    /// How far from a data point a map is drawn, in units; 0 for everywhere.
    int radius = 5;
    bool fixedChartSize = false;

    static MapSettings For(const SurveyData& survey);

    /// The most cells that a grid may have.
    int GetCellBudget() const;
    /// The most nodes that the interpolation may use.
    std::int64_t GetLatticeBudget() const;
    /// The longer side of a report's map image, in pixels.
    int GetChartImageSize() const;

    bool operator==(const MapSettings&) const = default;
};

/// The user's legend settings with the colours of a "ContourColors" text, or the user's default ones when it is empty.
LegendStyle ConfiguredLegendStyle(const QString& contourColors = {});

/// The same with the colours that the survey keeps for its own map.
LegendStyle SurveyLegendStyle(const SurveyData& survey);
