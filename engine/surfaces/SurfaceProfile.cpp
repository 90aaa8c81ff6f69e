#include "engine/surfaces/SurfaceProfile.h"

#include <cmath>

namespace {

/// Order 0 is the polynomial itself.
double PolynomialDerivative(const SurfaceProfile& profile, int order, double x) {
    double sum = 0.0;
    for (const auto& [coefficient, power] : profile.terms) {
        if (order > 0 && power < order)
            continue;
        double factor = profile.coefficientSign * coefficient;
        for (int step = 0; step < order; ++step)
            factor *= power - step;
        sum += factor * std::pow(x, power - order);
    }
    return sum;
}

double ArcHeightSquared(const SurfaceProfile& profile, double x) {
    return profile.radius * profile.radius - (x - profile.centreIn) * (x - profile.centreIn);
}

} // namespace

UpToTwo SurfaceProfile::Values(double x) const {
    if (shapeKind == PV_SURFACE_FLAT)
        return offset;
    if (shapeKind == PV_SURFACE_POLYNOMIAL)
        return PolynomialDerivative(*this, 0, x) + offset;
    const double heightSquared = ArcHeightSquared(*this, x);
    if (shapeKind != PV_SURFACE_SPHERICAL || heightSquared < 0)
        return {};
    const double height = std::sqrt(heightSquared);
    if (branchSign == 0 && height > 0)
        return {centreOut + height, centreOut - height};
    return branchSign == 1 ? centreOut - height : centreOut + height;
}

bool SurfaceProfile::HasDerivative(int order) const {
    return shapeKind == PV_SURFACE_FLAT || shapeKind == PV_SURFACE_POLYNOMIAL ||
           (shapeKind == PV_SURFACE_SPHERICAL && order == 1);
}

UpToTwo SurfaceProfile::Derivatives(int order, double x) const {
    if (!HasDerivative(order))
        return {};
    if (shapeKind == PV_SURFACE_FLAT)
        return 0.0;
    if (shapeKind == PV_SURFACE_POLYNOMIAL)
        return order == 1 || order == 2 ? PolynomialDerivative(*this, order, x) : 0.0;
    const double heightSquared = ArcHeightSquared(*this, x);
    if (heightSquared <= 0)
        return {};
    const double slope = (x - centreIn) / std::sqrt(heightSquared);
    if (branchSign == 0)
        return {slope, -slope};
    return branchSign > 0 ? slope : -slope;
}

double SurfaceProfile::SquareCoefficient() const {
    double square = 0.0;
    for (const auto& [coefficient, power] : terms) {
        if (power == 2)
            square = coefficient * coefficientSign;
    }
    return square;
}
