#pragma once

#include "app/predict/model/BarrierGeometry.h"

enum class BarrierResizeKind {
    None,
    Move,     ///< both ends move
    StartPos, ///< one end moves freely
    EndPos,
    Height,
    LenStart, ///< one end moves along the barrier
    LenEnd,
    Elevation,
    Thickness,
    Slide, ///< a window or door moves in the plane of its wall
};

/// A step in the scene, in metres.
struct SceneStep {
    double x = 0;
    double y = 0;
    double z = 0;
};

/// One change of a barrier's shape or place.
struct BarrierResize {
    BarrierResizeKind kind = BarrierResizeKind::None;
    SceneStep move;
    int notch = -1;        ///< the side of the notch that is dragged
    bool absolute = false; ///< `move` holds the new value: y for a height or elevation, z for a thickness

    /// Sets the height, the elevation or the thickness.
    static BarrierResize SetTo(BarrierResizeKind kind, double metres);
};

/// The family after its first member has been changed, as far as its openings or its wall (`parent`) allow. Its
/// openings are fitted to it again.
BarrierFamily ResizeBarrier(BarrierFamily family, const _Barrier* parent, const BarrierResize& resize);

/// What dragging a notch does. From above, a height cannot be seen, so the top notch sets the thickness instead.
BarrierResizeKind NotchDragKind(const Notch& notch, const _Barrier& barrier, bool isSubBarrier,
                                double cameraDegreesFromVertical);
/// The plane in which the cursor is followed during a drag that began with a look along `sight`: the floor, or the
/// face on the given side. Where the face is seen so nearly edge-on that one pixel would be metres, a drag along the
/// barrier is followed on its top instead, and a drag up or down has no plane.
std::optional<ScenePlane> DragPlane(BarrierResizeKind kind, const BarrierBox& box, int side, QVector3D sight);
