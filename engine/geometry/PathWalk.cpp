#include "engine/geometry/PathWalk.h"

PathPosition WalkAlong(const Vec3& start, std::span<const Vec3> points, double distance) {
    PathPosition reached{start, {}};
    if (!(distance > 0))
        return reached;
    double walked = 0.0;
    for (const Vec3& point : points) {
        const Vec3 stretch = point - reached.position;
        const double length = Length(stretch);
        // A point that repeats the one before has no heading to give.
        if (length == 0.0)
            continue;
        reached.heading = Normalized(stretch);
        if (walked + length > distance) {
            reached.position = reached.position + (distance - walked) * reached.heading;
            return reached;
        }
        walked += length;
        reached.position = point;
    }
    return reached;
}
