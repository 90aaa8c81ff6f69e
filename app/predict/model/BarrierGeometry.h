#pragma once

#include "app/document/plan/PredictivePlan.h"
#include "app/predict/model/CameraRig.h"

#include <cmath>
#include <optional>
#include <vector>

/// A point or a step on the floor, in metres.
struct FloorVector {
    double x = 0;
    double z = 0;

    FloorVector() = default;
    FloorVector(double across, double down) : x(across), z(down) {}
    FloorVector(const ScenePoint& point) : x(point.x), z(point.z) {}

    ScenePoint ToPoint() const { return {float(x), 0, float(z)}; }
    double Length() const { return std::hypot(x, z); }
    double Dot(FloorVector other) const { return x * other.x + z * other.z; }
};

inline FloorVector operator+(FloorVector a, FloorVector b) {
    return {a.x + b.x, a.z + b.z};
}

inline FloorVector operator-(FloorVector a, FloorVector b) {
    return {a.x - b.x, a.z - b.z};
}

inline FloorVector operator*(FloorVector a, double factor) {
    return {a.x * factor, a.z * factor};
}

/// From the barrier's start to its end.
inline FloorVector Span(const _Barrier& barrier) {
    return FloorVector(barrier.end) - barrier.start;
}

inline double Top(const _Barrier& barrier) {
    return barrier.elevation + barrier.height;
}

/// All that the plan holds about one barrier.
struct BarrierState {
    _Barrier barrier;
    std::optional<SubBarrierInfo> placement{}; ///< set for a window or door in a wall

    bool operator==(const BarrierState&) const = default;
};

/// A barrier, followed by its windows and doors.
using BarrierFamily = std::vector<BarrierState>;

/// Empty for an unknown id.
BarrierFamily CaptureBarrier(const PredictivePlan& plan, int id);
/// The wall that holds a window or door; null for any other barrier.
const _Barrier* FindParent(const PredictivePlan& plan, int id);

/// Puts a window or door at its place in the wall, and shrinks or lowers it where it would stick out. Returns the
/// elevation offset that it ends up with.
float PlaceSubBarrier(_Barrier& sub, const _Barrier& parent, float position, float elevationOffset);

/// A new window or door for the spot of the wall that is nearest to `point`.
BarrierState NewOpening(const _Barrier& wall, BarrierType type, FloorVector point, double ceilingHeight);

/// A barrier as it is drawn. Its own x axis runs along it towards the plan's right, and its z axis across it.
struct BarrierBox {
    QVector3D base; ///< the centre of its underside
    QVector3D size; ///< length, height, thickness
    float yawRadians = 0;

    QVector3D WorldFromBox(QVector3D point) const;
};

/// An opening stands out of its wall a little, so that no two faces lie in one plane.
BarrierBox DrawnBox(const _Barrier& barrier, const _Barrier* parent, double largerPlanSideM);
/// The box on whose edges the notches sit: an opening's lie on the faces of its wall.
BarrierBox NotchBox(const _Barrier& barrier, const _Barrier* parent);

/// One of the handles of the selected barrier.
struct Notch {
    int along = 0; ///< -1 at the left end, 0 in the middle, 1 at the right end
    int level = 0; ///< 0 at the bottom, 1 half way up, 2 at the top
    int side = 0;  ///< -1 or 1: which of the two long faces

    QVector3D Position(const BarrierBox& box) const;
};

std::vector<Notch> NotchesOf(bool isSubBarrier);
/// The plane of one long face.
ScenePlane FacePlane(const BarrierBox& box, int side);
