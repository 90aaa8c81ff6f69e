#include "engine/surfaces/ApertureOutline.h"

#include "engine/surfaces/Tolerances.h"

namespace {

/// A square or strip: its middle and its half extents along axis2 and axis3.
struct Rectangle {
    Vec3 middle;
    double half2;
    double half3;
};

std::optional<Rectangle> RectangleOf(const ApertureOutline& outline) {
    if (outline.shape == PV_APERTURE_SQUARE_3D)
        return Rectangle{outline.centre, outline.size * outline.ratio1 / 2, outline.size * outline.ratio2 / 2};
    if (outline.shape != PV_APERTURE_POINTS_WIDTH || outline.points.size() < 2)
        return std::nullopt;
    const Vec3 first = outline.points[0];
    const Vec3 second = outline.points[1];
    return Rectangle{(first + second) / 2, (outline.width + Length(first - second)) / 2, outline.width / 2};
}

struct InPlane {
    double along2;
    double along3;
};

InPlane Offsets(const ApertureOutline& outline, const Vec3& fromMiddle) {
    const Vec3 offset = PerpendicularPart(fromMiddle, outline.axis);
    return {Dot(offset, outline.axis2), Dot(offset, outline.axis3)};
}

double RingCoordinate(const ApertureOutline& outline, double halfSize) {
    return (halfSize - outline.sizeInner / 2) / ((outline.sizeOuter - outline.sizeInner) / 2);
}

double RawCoordinate(const ApertureOutline& outline, const Vec3& point) {
    if (outline.shape == PV_APERTURE_CIRCLE_3D) {
        const Vec3 fromCentre = point - outline.centre;
        const auto [along2, along3] = Offsets(outline, fromCentre);
        const bool round = outline.ratio1 == 1.0 && outline.ratio2 == 1.0;
        const double distance = round ? Length(Cross(fromCentre, outline.axis))
                                      : std::hypot(along2 / outline.ratio1, along3 / outline.ratio2);
        return outline.IsRing() ? RingCoordinate(outline, distance) : distance / outline.radius;
    }
    const auto rectangle = RectangleOf(outline);
    if (!rectangle)
        return NAN;
    const auto [along2, along3] = Offsets(outline, point - rectangle->middle);
    const bool ring = outline.shape == PV_APERTURE_SQUARE_3D && outline.IsRing();
    const double u = std::abs(along2 / (ring ? outline.ratio1 : rectangle->half2));
    const double v = std::abs(along3 / (ring ? outline.ratio2 : rectangle->half3));
    if (std::isnan(u + v))
        return NAN;
    return ring ? RingCoordinate(outline, std::max(u, v)) : std::max(u, v);
}

void KeepNearer(std::optional<double>& nearest, double t) {
    if (t > surfaceEpsilon && (!nearest || t < *nearest))
        nearest = t;
}

std::optional<double> RoundWallDistance(const ApertureOutline& outline, const Vec3& origin, const Vec3& direction,
                                        double tMin, double tMax) {
    // Scaled by both ratios, the wall of half size rho is a t^2 + b t + c - (rho r1 r2)^2 = 0.
    const Vec3 start = origin - outline.centre;
    const double start2 = outline.ratio2 * Dot(start, outline.axis2);
    const double start3 = outline.ratio1 * Dot(start, outline.axis3);
    const double step2 = outline.ratio2 * Dot(direction, outline.axis2);
    const double step3 = outline.ratio1 * Dot(direction, outline.axis3);
    const double a = step2 * step2 + step3 * step3;
    const double b = 2 * (step2 * start2 + step3 * start3);
    if (a == 0.0)
        return std::nullopt;
    const auto discriminant = [&](double halfSize) {
        const double scaled = halfSize * outline.ratio1 * outline.ratio2;
        return b * b - 4 * a * (start2 * start2 + start3 * start3 - scaled * scaled);
    };
    std::optional<double> nearest;
    const auto takeRoots = [&](double d) {
        if (d < 0)
            return;
        KeepNearer(nearest, (-b + std::sqrt(d)) / (2 * a));
        KeepNearer(nearest, (-b - std::sqrt(d)) / (2 * a));
    };

    const bool ring = outline.IsRing();
    const double inner = discriminant(ring ? outline.sizeInner / 2 : outline.radius);
    const double outer = ring ? discriminant(outline.sizeOuter / 2) : inner;
    if (inner == 0.0 && outer == 0.0) {
        const double touching = -b / (2 * a);
        const bool unlimited = !ring && tMin == noLimit && tMax == noLimit;
        if (unlimited || (tMin <= touching && touching <= tMax))
            KeepNearer(nearest, touching);
        return nearest;
    }
    if (ring && outline.guideEdge != APEDGE_OUTER)
        takeRoots(inner);
    if (!ring || outline.guideEdge != APEDGE_INNER)
        takeRoots(outer);
    return nearest;
}

} // namespace

std::optional<double> ApertureOutline::Coordinate(const Vec3& point) const {
    const double coordinate = RawCoordinate(*this, point);
    return std::isfinite(coordinate) ? std::optional(coordinate) : std::nullopt;
}

bool ApertureOutline::Contains(const Vec3& point) const {
    const auto coordinate = Coordinate(point);
    return coordinate && *coordinate >= 0.0 && *coordinate <= 1.0;
}

std::optional<Vec3> ApertureOutline::Normal(const Vec3& point) const {
    if (shape == PV_APERTURE_CIRCLE_3D)
        return Normalized(Cross(axis, Cross(axis, point - centre)));
    const auto rectangle = RectangleOf(*this);
    if (!rectangle)
        return std::nullopt;
    const auto [along2, along3] = Offsets(*this, point - rectangle->middle);
    return std::abs(along2 / rectangle->half2) > std::abs(along3 / rectangle->half3) ? axis2 : axis3;
}

std::optional<double> ApertureOutline::WallDistance(const Vec3& origin, const Vec3& direction, double tMin,
                                                    double tMax) const {
    if (shape == PV_APERTURE_CIRCLE_3D)
        return RoundWallDistance(*this, origin, direction, tMin, tMax);
    const auto rectangle = RectangleOf(*this);
    if (!rectangle)
        return std::nullopt;

    std::optional<double> nearest;
    const auto takeSides = [&](const Vec3& outward, double halfExtent, const Vec3& across, double halfAcross) {
        const double approach = Dot(direction, outward);
        if (approach == 0.0)
            return;
        for (const double side : {halfExtent, -halfExtent}) {
            const double t = Dot(rectangle->middle + side * outward - origin, outward) / approach;
            if (std::abs(Dot(origin + t * direction - rectangle->middle, across)) < halfAcross)
                KeepNearer(nearest, t);
        }
    };
    takeSides(axis2, rectangle->half2, axis3, rectangle->half3);
    takeSides(axis3, rectangle->half3, axis2, rectangle->half2);
    return nearest;
}
