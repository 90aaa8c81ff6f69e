#pragma once

#include "engine/geometry/Vec3.h"

#include <span>

/// Where a walk ends, and the heading of the stretch it ended on (zero when it took none).
struct PathPosition {
    Vec3 position;
    Vec3 heading;
};

/// Walks `distance` from `start` to the points in order, in straight stretches. A walk longer than the path ends on
/// its last point; one that is not positive, or a path without points, stays at the start. A point that repeats the
/// one before it makes no stretch, so a walk past the end keeps the heading of the last stretch that has a length.
PathPosition WalkAlong(const Vec3& start, std::span<const Vec3> points, double distance);
