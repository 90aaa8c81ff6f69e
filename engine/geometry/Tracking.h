#pragma once

#include "engine/geometry/Coordinates.h"
#include "engine/geometry/Direction.h"

#include <memory>

/// Turns the pick ray of a drag into a point of a plane.
class TrackingPlane : public virtual ParvoBase {
public:
    TrackingPlane(const Coordinates& coordIn, const Direction& dirIn);

    /// Null when the ray is parallel to the plane or, without acceptBehind, does not start in front of it.
    std::unique_ptr<Coordinates> getPoint(const Coordinates& startPoint, const Coordinates& finishPoint) const;
    bool Print();

    bool acceptBehind = false;
    Direction normal;
    Coordinates planePoint;
};

/// Turns the pick ray of a drag into the nearest point of a line.
class TrackingLine : public virtual ParvoBase {
public:
    TrackingLine(const Coordinates& point, const Direction& direction) : dir(direction), linePoint(point) {}

    /// Null when the ray is parallel to the line, or either has no direction.
    std::unique_ptr<Coordinates> getPoint(const Coordinates& startPoint, const Coordinates& finishPoint) const;
    bool Print();

    Direction dir;
    Coordinates linePoint;
};

enum class TrackingTarget { Line, Plane };

/// Replaces Renderable::targetLine or targetPlane. The direction of a plane is its normal.
void SetTrackingTarget(TrackingTarget target, const Coordinates& point, const Direction& direction);

/// Where the event's pick ray meets the current target, the plane before the line; null when it does not.
std::unique_ptr<Coordinates> PickTrackedPoint(const TrackEvent* event);
