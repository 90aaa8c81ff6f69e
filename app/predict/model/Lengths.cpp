#include "app/predict/model/Lengths.h"

#include <cmath>

namespace {

constexpr double kFeetPerMetre = 3.28084;
constexpr double kMetresPerFoot = 0.3048;

double ToThreeDecimals(double value) {
    return std::trunc(value * 1000 + 0.5) / 1000;
}

} // namespace

double MetresToDisplayLength(double metres, bool feet) {
    return feet ? ToThreeDecimals(metres * kFeetPerMetre) : metres;
}

double DisplayLengthToMetres(double shown, bool feet) {
    return feet ? ToThreeDecimals(shown * kMetresPerFoot) : shown;
}

double HeightToDisplay(double metres, bool percent, double ceilingM, bool feet) {
    if (!percent)
        return MetresToDisplayLength(metres, feet);
    return IsZeroCeiling(ceilingM) ? 100 : metres / ceilingM * 100;
}

double HeightToMetres(double shown, bool percent, double ceilingM, bool feet) {
    return percent ? ToThreeDecimals(ceilingM * shown / 100) : DisplayLengthToMetres(shown, feet);
}

bool IsZeroCeiling(double ceilingM) {
    return std::abs(ceilingM) <= 1e-12;
}

int CoordinateToDisplay(int millimetres, bool feet) {
    return int(MetresToDisplayLength(std::round(millimetres / 1000.0), feet));
}
