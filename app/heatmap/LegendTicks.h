#pragma once

#include <QString>

#include <vector>

/// The numbers along a legend: round values, so that a colour can be read off at a glance.
struct LegendTicks {
    std::vector<double> values; ///< ascending
    double step = 0;
};

/// Every multiple of a step of 1, 2 or 5 times a power of ten that lies in [low, high], with the smallest such
/// step that gives at most `mostTicks` of them. A range across zero thus always has a tick at 0. Empty when the range
/// is empty or fewer than two ticks are wanted.
LegendTicks RoundLegendTicks(double low, double high, int mostTicks);

/// With as many decimals as the step needs, and never "-0".
QString FormatLegendTick(double value, double step);
