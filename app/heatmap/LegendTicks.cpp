#include "app/heatmap/LegendTicks.h"

#include <array>
#include <cmath>

namespace {

/// Values this close to a multiple of the step count as on it, so that rounding in the range's ends loses no tick.
constexpr double kOnStep = 1e-9;

} // namespace

LegendTicks RoundLegendTicks(double low, double high, int mostTicks) {
    if (!(high > low) || mostTicks < 2 || !std::isfinite(low) || !std::isfinite(high))
        return {};
    const double rough = (high - low) / (mostTicks - 1);
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    for (double multiple : std::array{1.0, 2.0, 5.0, 10.0, 20.0}) {
        const double step = multiple * magnitude;
        const double first = std::ceil(low / step - kOnStep);
        const double last = std::floor(high / step + kOnStep);
        if (last - first + 1 > mostTicks)
            continue;
        LegendTicks ticks{.values = {}, .step = step};
        for (double k = first; k <= last; ++k)
            ticks.values.push_back(k == 0 ? 0.0 : k * step);
        return ticks;
    }
    return {};
}

QString FormatLegendTick(double value, double step) {
    int decimals = 0;
    while (decimals < 3) {
        const double scaled = step * std::pow(10.0, decimals);
        if (std::abs(scaled - std::round(scaled)) < 1e-6)
            break;
        ++decimals;
    }
    const QString text = QString::number(value, 'f', decimals);
    // A value a hair below zero would print as "-0".
    return text.startsWith('-') && QString::number(0.0, 'f', decimals) == text.mid(1) ? text.mid(1) : text;
}
