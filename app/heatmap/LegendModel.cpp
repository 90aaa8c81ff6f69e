#include "app/heatmap/LegendModel.h"

#include <algorithm>

void LegendModel::SetRange(int min, int max) {
    min = std::min(min, INT_MAX - 1);
    max = std::max(max, min + 1);
    if (min < m_rangeMin || max > m_rangeMax)
        RemoveAllRanges();
    m_rangeMin = min;
    m_rangeMax = max;
    for (int& tick : m_ticks)
        tick = std::clamp(tick, min, max);
}

void LegendModel::SetLimits(int lower, int upper) {
    m_lowerLimit = std::min(lower, INT_MAX - 1);
    m_upperLimit = std::max(upper, m_lowerLimit + 1);
    SetRange(std::clamp(m_rangeMin, m_lowerLimit, m_upperLimit - 1), std::min(m_rangeMax, m_upperLimit));
}

void LegendModel::AddRange(clrRange range) {
    range.low = std::max(range.low, float(m_rangeMin));
    range.high = std::min(range.high, float(m_rangeMax));
    m_ranges.push_back(range);
}

void LegendModel::SetLevels(const ContourLevels& levels) {
    RemoveAllRanges();
    for (int level = 0; level < levels.LevelCount(); ++level) {
        const ColorRef color = levels.levelColors[level];
        AddRange({float(levels.LevelStart(level)), float(levels.LevelStart(level + 1)), color, color,
                  levels.levelBandColors[level]});
    }
}

bool LegendModel::AddTick(int value) {
    if (value < m_rangeMin || value > m_rangeMax)
        return false;
    m_ticks.push_back(value);
    return true;
}

void LegendModel::MoveTick(int index, int value) {
    m_ticks[index] = std::clamp(value, m_rangeMin, m_rangeMax);
}

int LegendModel::LowestTickFrom(qint64 value, int& count) const {
    int lowest = INT_MAX;
    for (int tick : m_ticks) {
        if (tick >= value)
            lowest = std::min(lowest, tick);
    }
    count = std::max(int(std::ranges::count(m_ticks, lowest)) - 1, 0);
    return lowest;
}

int LegendModel::GetFirstTick(int& count) const {
    return LowestTickFrom(INT_MIN, count);
}

int LegendModel::GetNextTick(int value, int& count) const {
    if (count <= 0)
        return LowestTickFrom(qint64(value) + 1, count);
    --count;
    return value;
}

int LegendModel::BandAt(double value) const {
    const auto found = std::ranges::find_if(m_ranges, [&](const clrRange& range) { return range.high >= value; });
    const clrRange& range = found == m_ranges.end() ? m_ranges.back() : *found;
    // A threshold outside the range has no marker to count, so the colour says more as long as it is unambiguous.
    if (std::ranges::count(contourColors, range.bandColor) == 1)
        return int(std::ranges::find(contourColors, range.bandColor) - contourColors.begin());
    const float middle = (range.low + range.high) / 2;
    return std::min(int(std::ranges::count_if(m_ticks, [&](int tick) { return float(tick) <= middle; })), 2);
}

void LegendModel::SetBandColor(int band, ColorRef color) {
    const ColorRef old = std::exchange(contourColors[band], color);
    for (clrRange& range : m_ranges) {
        if (range.bandColor == old)
            range.bandColor = color;
    }
}
