#pragma once

#include "app/heatmap/LegendColors.h"

#include <map>
#include <vector>

/// The values that one contour level stands for, rounded to whole numbers.
struct BandRange {
    int low = 0;
    int high = 0;
    auto operator<=>(const BandRange&) const = default;
};

/// Asks SetContourLevels for about fifteen levels with a round step.
constexpr int kAutomaticRegions = -1;

/// Equal steps from `rangeLow` to `rangeHigh`, each with a colour. Maps and legends are both painted from these.
struct ContourLevels {
    double rangeLow = 0;
    double rangeHigh = 1;
    int threshold1 = 0; ///< The lower threshold.
    int threshold2 = 0;
    std::vector<ColorRef> levelColors;     ///< Lowest values first.
    std::vector<ColorRef> levelBandColors; ///< Per level, the legend colour it is a shade of.
    std::array<int, 3> bandLevels{};       ///< How many levels lie below, between and above the thresholds.

    /// Spans `low` to `high` and both thresholds, which may come in either order. From ten `regions` on, up to five
    /// levels more or fewer are made when that puts boundaries nearer to the thresholds.
    void SetContourLevels(float low, float high, int firstThreshold, int secondThreshold, const LegendStyle& style,
                          int regions);

    int LevelCount() const { return int(levelColors.size()); }
    /// Where `level` starts; LevelCount() gives the end of the last one.
    double LevelStart(int level) const;
    /// The first and the last level also take the values outside the range. There must be levels.
    int LevelOf(double value) const;
    BandRange RangeOfLevel(int level) const;

    /// The range of the first level of that colour; 0 to 0 when there is none.
    BandRange GetBandRange(ColorRef color) const;
    std::map<BandRange, QRgb> GetColorMap() const;
};
