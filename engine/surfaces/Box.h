#pragma once

#include "engine/geometry/Vec3.h"

#include <limits>

/// An axis-aligned box, empty at first.
struct Box {
    static constexpr double infinity = std::numeric_limits<double>::infinity();

    void Add(const Box& other) {
        low = {std::min(low.x, other.low.x), std::min(low.y, other.low.y), std::min(low.z, other.low.z)};
        high = {std::max(high.x, other.high.x), std::max(high.y, other.high.y), std::max(high.z, other.high.z)};
    }
    void Add(const Vec3& point) { Add(Box{point, point}); }
    Box Grown(double margin) const { return {low - Vec3(margin, margin, margin), high + Vec3(margin, margin, margin)}; }

    bool IsEmpty() const { return !(low.x <= high.x); }
    Vec3 Centre() const { return IsEmpty() ? Vec3() : (low + high) / 2; }
    Vec3 Extent() const { return IsEmpty() ? Vec3() : high - low; }
    double HalfArea() const {
        const Vec3 extent = Extent();
        return extent.x * extent.y + extent.y * extent.z + extent.z * extent.x;
    }

    Vec3 low = {infinity, infinity, infinity};
    Vec3 high = {-infinity, -infinity, -infinity};
};
