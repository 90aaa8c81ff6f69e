#include "engine/surfaces/PlacedSurface.h"

namespace {

/// a t^2 + b t + c = 0
struct Quadratic {
    double Discriminant() const { return b * b - 4 * a * c; }
    double Vertex() const { return -b / (2 * a); }
    UpToTwo Roots() const {
        const double root = std::sqrt(Discriminant());
        return {(-b + root) / (2 * a), (-b - root) / (2 * a)};
    }

    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
};

UpToTwo Filtered(const UpToTwo& candidates, const auto& wanted) {
    UpToTwo kept;
    for (const double t : candidates) {
        if (std::isfinite(t) && wanted(t))
            kept.Add(t);
    }
    return kept;
}

/// Of two equal ones, the second.
UpToTwo Least(const UpToTwo& candidates, const auto& measure) {
    if (candidates.size() < 2)
        return candidates;
    const double first = candidates.begin()[0];
    const double second = candidates.begin()[1];
    return measure(first) < measure(second) ? first : second;
}

Quadratic EllipsoidEquation(const PlacedSurface& surface, const Vec3& fromCentre, const Vec3& direction,
                            double radius) {
    Quadratic equation;
    for (int i = 0; i < 3; ++i) {
        const double step = Dot(direction, surface.ellipsoidAxes[i]) / surface.ratios[i];
        const double start = Dot(fromCentre, surface.ellipsoidAxes[i]) / surface.ratios[i];
        equation.a += step * step;
        equation.b += 2 * step * start;
        equation.c += start * start;
    }
    equation.c -= radius * radius;
    return equation;
}

UpToTwo PlaneCrossings(const PlacedSurface& surface, const Vec3& start, const Vec3& direction, const LineRange& range) {
    const double height = surface.profile->offset - Dot(surface.axis, start - surface.refPoint);
    return Filtered(height / Dot(direction, surface.axis),
                    [&](double t) { return range.bothSides || t > surfaceEpsilon; });
}

UpToTwo ParaboloidCrossings(const PlacedSurface& surface, const Vec3& start, const Vec3& direction,
                            const LineRange& range) {
    if (surface.profile->maxPower != 2)
        return {};
    const double curvature = surface.profile->SquareCoefficient();
    const Vec3 fromVertex = start - surface.refPoint - surface.profile->offset * surface.axis;
    const double climb = Dot(direction, surface.axis);
    const double height = Dot(fromVertex, surface.axis);
    const Quadratic equation = {curvature * (climb * climb - 1),
                                climb + 2 * curvature * (height * climb - Dot(direction, fromVertex)),
                                height + curvature * (height * height - Dot(fromVertex, fromVertex))};
    const auto ahead = [&](double t) { return range.bothSides || t > 0; };
    const auto aheadInWindow = [&](double t) {
        return ahead(t) && (!range.HasWindow() || (range.windowLow < t && t < range.windowHigh));
    };
    if (std::abs(equation.a) < surfaceEpsilon)
        return Filtered(-equation.c / equation.b, aheadInWindow);
    if (equation.Discriminant() < 0)
        return {};
    if (equation.Discriminant() < surfaceEpsilon)
        return Filtered(equation.Vertex(), aheadInWindow);
    const UpToTwo roots = Filtered(equation.Roots(), ahead);
    return range.HasWindow() ? roots : Least(roots, [](double t) { return t; });
}

UpToTwo CapCrossings(const PlacedSurface& surface, const Vec3& start, const Vec3& direction, const LineRange& range) {
    const SurfaceProfile& profile = *surface.profile;
    const Vec3 centre = surface.refPoint + (profile.offset + profile.coefficientSign * profile.radius) * surface.axis;
    const Quadratic equation = EllipsoidEquation(surface, start - centre, direction, profile.radius);
    if (equation.Discriminant() < surfaceEpsilon)
        return {};
    const UpToTwo roots = Filtered(equation.Roots(), [&](double t) {
        const double depth =
            profile.coefficientSign * (Dot(start + t * direction - surface.refPoint, surface.axis) - profile.offset);
        const bool onCap = depth >= -surfaceEpsilon && depth <= profile.radius + surfaceEpsilon;
        return onCap && (range.bothSides || t >= -surfaceEpsilon) &&
               (!range.HasWindow() || (range.windowLow <= t && t <= range.windowHigh));
    });
    return Least(roots, [](double t) { return std::abs(t); });
}

UpToTwo EllipsoidCrossings(const PlacedSurface& surface, const Vec3& start, const Vec3& direction,
                           const LineRange& range) {
    const Vec3 fromCentre = start - surface.refPoint;
    const auto outOfReach = [&](double ratio) { return surface.size / 2 * ratio > Length(fromCentre) + range.reach; };
    if (range.reach != noLimit && std::ranges::all_of(surface.ratios, outOfReach))
        return {};
    const Quadratic equation = EllipsoidEquation(surface, fromCentre, direction, surface.size / 2);
    if (equation.Discriminant() < 0)
        return {};
    return Filtered(equation.Discriminant() == 0 ? equation.Vertex() : equation.Roots(),
                    [&](double t) { return range.bothSides || t > surfaceEpsilon; });
}

/// The cube stands about the origin of the scene.
std::optional<Vec3> CubeNormal(const Vec3& point) {
    constexpr std::array axes = {unitX, unitY, unitZ};
    for (int i = 0; i < 3; ++i) {
        const double extent = std::abs(point[i]);
        if (extent > std::abs(point[(i + 1) % 3]) && extent > std::abs(point[(i + 2) % 3]))
            return point[i] < 0 ? -axes[i] : axes[i];
    }
    return std::nullopt;
}

} // namespace

UpToTwo PlacedSurface::Crossings(const Vec3& start, const Vec3& direction, const LineRange& range) const {
    if (form == Form::Closed && profile->shapeKind == PV_SURFACE_SPHERICAL)
        return EllipsoidCrossings(*this, start, direction, range);
    if (form != Form::Revolved)
        return {};
    switch (profile->shapeKind) {
    case PV_SURFACE_FLAT:
        return PlaneCrossings(*this, start, direction, range);
    case PV_SURFACE_POLYNOMIAL:
        return ParaboloidCrossings(*this, start, direction, range);
    case PV_SURFACE_SPHERICAL:
        return CapCrossings(*this, start, direction, range);
    default:
        return {};
    }
}

std::optional<Vec3> PlacedSurface::Normal(const Vec3& point) const {
    if (form == Form::None)
        return std::nullopt;
    if (form == Form::Revolved) {
        if (profile->shapeKind == PV_SURFACE_FLAT)
            return axis;
        const Vec3 radial = PerpendicularPart(point - refPoint, axis);
        const UpToTwo slopes = profile->Derivatives(1, Length(radial));
        if (slopes.empty())
            return std::nullopt;
        const double slope = *slopes.begin();
        return slope == 0.0 ? axis : Normalized(Normalized(radial) - axis / slope);
    }
    if (profile->shapeKind == PV_SURFACE_CUBE)
        return CubeNormal(point);
    if (profile->shapeKind != PV_SURFACE_SPHERICAL)
        return std::nullopt;
    Vec3 gradient;
    for (int i = 0; i < 3; ++i)
        gradient =
            gradient + Dot(point - refPoint, ellipsoidAxes[i]) / (ratios[i] * ratios[i] * size) * ellipsoidAxes[i];
    return IsFinite(gradient) ? std::optional(Normalized(gradient)) : std::nullopt;
}
