#pragma once

#include "engine/geometry/Vec3.h"

#include <limits>

/// An axis-aligned box, empty at first.
struct Box {
    static constexpr double infinity = std::numeric_limits<double>::infinity();

    /// As std::min and std::max would: each side keeps its own value unless the other's is smaller or larger. Put with
    /// the other's value first, which the compiler makes a single instruction where std::max took a branch.
    void Add(const Box& other) {
        const auto smaller = [](double mine, double theirs) { return theirs < mine ? theirs : mine; };
        const auto larger = [](double mine, double theirs) { return theirs > mine ? theirs : mine; };
        low = {smaller(low.x, other.low.x), smaller(low.y, other.low.y), smaller(low.z, other.low.z)};
        high = {larger(high.x, other.high.x), larger(high.y, other.high.y), larger(high.z, other.high.z)};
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
