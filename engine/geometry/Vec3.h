#pragma once

#include "engine/geometry/VectorQUICK.h"

/// Three numbers with operators, for writing formulas down. Every other vector type converts to it.
struct Vec3 {
    constexpr Vec3() = default;
    constexpr Vec3(double xIn, double yIn, double zIn) : x(xIn), y(yIn), z(zIn) {}
    Vec3(const VectorQUICK& vector) : x(vector.x), y(vector.y), z(vector.z) {}
    Vec3(const CoordXYZ& point) : x(point.x), y(point.y), z(point.z) {}
    Vec3(const DirXYZ& direction) : x(direction.x), y(direction.y), z(direction.z) {}
    template <typename X>
    Vec3(const MatrixTemplate<X>& column) : x(column[0]), y(column[1]), z(column[2]) {}

    CoordQUICK AsPoint() const { return {x, y, z}; }
    DirQUICK AsDirection() const { return {x, y, z}; }

    double operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    bool operator==(const Vec3&) const = default;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

constexpr Vec3 unitX = {1, 0, 0};
constexpr Vec3 unitY = {0, 1, 0};
constexpr Vec3 unitZ = {0, 0, 1};

constexpr Vec3 operator+(const Vec3& a, const Vec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

constexpr Vec3 operator-(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

constexpr Vec3 operator-(const Vec3& a) {
    return {-a.x, -a.y, -a.z};
}

constexpr Vec3 operator*(double factor, const Vec3& a) {
    return {factor * a.x, factor * a.y, factor * a.z};
}

constexpr Vec3 operator/(const Vec3& a, double divisor) {
    return {a.x / divisor, a.y / divisor, a.z / divisor};
}

constexpr double Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

constexpr Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline double Length(const Vec3& a) {
    return std::sqrt(Dot(a, a));
}

/// A zero vector stays zero.
inline Vec3 Normalized(const Vec3& a) {
    const double length = Length(a);
    return length == 0.0 ? a : a / length;
}

/// What is left of `a` without its component along the unit vector.
constexpr Vec3 PerpendicularPart(const Vec3& a, const Vec3& unitAxis) {
    return a - Dot(a, unitAxis) * unitAxis;
}

inline double AngleDegrees(const Vec3& a, const Vec3& b) {
    return AngleFromDot(Dot(a, b), Length(a) * Length(b));
}

inline bool IsFinite(const Vec3& a) {
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z);
}
