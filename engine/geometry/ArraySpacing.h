#pragma once

#include "engine/geometry/ArrayShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

/// Spacings that an array's positions and its member offsets have in common.
namespace ArraySpacing {

constexpr double fullTurn = 2.0 * std::numbers::pi;

/// Towards zero. What no int can hold, such as a division by a zero spacing, is 0 or saturates.
inline int Truncate(double value) {
    constexpr double limit = 1e9;
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp(value, -limit, limit));
}

inline double TurnFraction(double step, int steps) {
    return steps == 0 ? 0.0 : fullTurn * step / steps;
}

inline double HalfOpening(const ArrayShape& shape) {
    return shape.angleDegrees * std::numbers::pi / 360.0;
}

/// A count shares the cap out among as many cones, and so overrules the ray gap.
inline double CapGap(const ArrayShape& shape) {
    if (shape.count <= 0)
        return shape.rayGapRadians;
    return 2.0 * std::acos(1.0 - (1.0 - std::cos(HalfOpening(shape))) / shape.count);
}

/// A ring of the cap about +z starts towards +y and runs clockwise.
/// For the directions of a ring of the cap, which share their angle from the axis.
inline VectorQUICK CapDirection(double sinTheta, double cosTheta, double phi) {
    return {sinTheta * std::sin(phi), sinTheta * std::cos(phi), cosTheta};
}

inline VectorQUICK CapDirection(double theta, double phi) {
    return CapDirection(std::sin(theta), std::cos(theta), phi);
}

inline int CapRingSize(int ring, double gap) {
    return std::max(1, Truncate(fullTurn * std::sin(ring * gap) / gap));
}

inline VectorQUICK FanPosition(const ArrayShape& shape, int index) {
    const double tilt = DegreesToRadians(shape.angleDegrees / 2.0 * (2.0 * index / (shape.count - 1) - 1.0));
    return {std::sin(tilt) * shape.size / 2.0, 0.0, std::cos(tilt) * shape.size / 2.0};
}

/// `reach` runs from 0 on the axis to 1 at the edge of the opening.
inline VectorQUICK StarArmPosition(const ArrayShape& shape, int arm, double reach) {
    const double phi = TurnFraction(arm, shape.armCount);
    const double theta = DegreesToRadians(reach * (shape.angleDegrees / 2.0));
    const double rho = std::sin(theta) * shape.size / 2.0;
    return {std::cos(phi) * rho, std::sin(phi) * rho, std::cos(theta) * shape.size / 2.0};
}

inline int RoundedSquareSide(int count) {
    return Truncate(0.49 + std::sqrt(count));
}

inline VectorQUICK SquareDirection(const ArrayShape& shape, int side, int row, int column) {
    const auto tilt = [&](int index) {
        return DegreesToRadians(-shape.angleDegrees / 2.0 + index * shape.angleDegrees / (side - 1));
    };
    return {std::sin(tilt(row)), std::sin(tilt(column)), (std::cos(tilt(row)) + std::cos(tilt(column))) / 2.0};
}

/// Concentric rings that fill a disc with about `count` points.
struct Disc {
    explicit Disc(const ArrayShape& shape)
        : radius(shape.size / 2.0), spacing(std::sqrt(std::numbers::pi * radius * radius / shape.count)),
          lastRing(Truncate(radius / spacing)) {}

    double RingRadius(int ring) const { return ring * radius / lastRing; }
    /// The circumference in spacings.
    double RingSteps(int ring) const { return fullTurn * RingRadius(ring) / spacing; }

    double radius;
    double spacing;
    int lastRing;
};

} // namespace ArraySpacing
