#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

/// Multiplies before it divides. Ray counts are truncated quotients of such angles, and the other order loses a ring
/// of rays at gaps of 3 and 6 degrees.
constexpr double DegreesToRadians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

constexpr double RadiansToDegrees(double radians) {
    return radians * (180.0 / std::numbers::pi);
}

/// The angle in degrees between two vectors, from their dot product and the product of their lengths; 0 when either
/// has no length.
inline double AngleFromDot(double dot, double lengthProduct) {
    if (lengthProduct == 0.0)
        return 0.0;
    return RadiansToDegrees(std::acos(std::clamp(dot / lengthProduct, -1.0, 1.0)));
}
