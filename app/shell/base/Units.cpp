#include "app/shell/base/Units.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Row: from, column: to. Stored reports were laid out with the rounded factors, so they are not made exact.
constexpr double kFactors[7][7] = {
    {1, 0.3048, 304.8, 30.48, 12, 10, 100},
    {3.28084, 1, 1000, 100, 39.37, 32.8084, 328.084},
    {0.00328084, 0.001, 1, 0.1, 0.03937, 0.0328084, 0.328084},
    {0.0328084, 0.01, 10, 1, 0.3937, 0.328084, 3.28084},
    {0.0833333, 0.0254, 25.4, 2.54, 1, 0.833333, 8.33333},
    {0.1, 0.03048, 30.48, 3.048, 1.2, 1, 10},
    {0.01, 0.003048, 3.048, 0.3048, 0.12, 0.1, 1},
};

double Factor(Unit from, Unit to) {
    return kFactors[static_cast<int>(from)][static_cast<int>(to)];
}

} // namespace

int ConvertUnits(int value, Unit from, Unit to) {
    return static_cast<int>(std::clamp<double>(std::floor(value * Factor(from, to) + 0.5), INT_MIN, INT_MAX));
}

float ConvertUnits(float value, Unit from, Unit to) {
    return value * static_cast<float>(Factor(from, to));
}
