#pragma once

#include "app/heatmap/ContourLevels.h"

#include <climits>

/// A stretch of a legend's colour strip.
struct clrRange {
    float low = 0;
    float high = 0;
    ColorRef startColor = 0;
    ColorRef endColor = 0;
    ColorRef bandColor = 0; ///< the legend colour that these are shades of
};

/// What a heat map's legend shows: a range of values, its colours, and a marker ("tick") for each threshold.
class LegendModel {
public:
    /// `max` is at least `min` + 1. Markers are pulled into the range; widening it drops the colour ranges.
    void SetRange(int min, int max);
    BandRange GetRange() const { return {m_rangeMin, m_rangeMax}; }
    /// How far the range may be set to reach. The present range is narrowed to fit.
    void SetLimits(int lower, int upper);
    int GetLowerLimit() const { return m_lowerLimit; }
    int GetUpperLimit() const { return m_upperLimit; }

    /// Cuts the range to the legend's.
    void AddRange(clrRange range);
    void RemoveAllRanges() { m_ranges.clear(); }
    /// Replaces the colour ranges by one for each level.
    void SetLevels(const ContourLevels& levels);
    const std::vector<clrRange>& Ranges() const { return m_ranges; }

    /// Refuses a value outside the range.
    bool AddTick(int value);
    void RemoveAllTicks() { m_ticks.clear(); }
    /// In the order in which they were added.
    const std::vector<int>& Ticks() const { return m_ticks; }
    /// Stops at the ends of the range.
    void MoveTick(int index, int value);
    /// The lowest marker, or INT_MAX. `count` receives how many more have the same value.
    int GetFirstTick(int& count) const;
    /// The same value while `count` lasts, then the next higher one, or INT_MAX.
    int GetNextTick(int value, int& count) const;

    /// Which of `contourColors` paints the value; there must be colour ranges.
    int BandAt(double value) const;
    void SetBandColor(int band, ColorRef color);

    LegendColors contourColors{};

private:
    int LowestTickFrom(qint64 value, int& count) const;

    int m_rangeMin = INT_MIN;
    int m_rangeMax = INT_MAX;
    int m_lowerLimit = INT_MIN;
    int m_upperLimit = INT_MAX;
    std::vector<int> m_ticks;
    std::vector<clrRange> m_ranges;
};
