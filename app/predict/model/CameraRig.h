#pragma once

#include <QPointF>
#include <QQuaternion>
#include <QSize>
#include <QVector3D>

#include <optional>

// Scene coordinates: one unit is a metre and y points up. The floor plan lies in y = 0, with x from 0 to its width
// and z from minus its depth (the top edge) to 0.

struct SceneRay {
    QVector3D origin;
    QVector3D direction; ///< unit length

    QVector3D At(float distance) const { return origin + direction * distance; }
};

/// The floor, unless told otherwise.
struct ScenePlane {
    QVector3D point;
    QVector3D normal{0, 1, 0};
};

/// The floor plan as the camera needs to know it.
struct FloorExtent {
    double widthM = 0;
    double depthM = 0;
    QSize imagePixels{0, 0};

    bool IsEmpty() const { return !(widthM > 0 && depthM > 0); }
};

/// What the status bar says about the camera.
struct Perspective {
    double tiltDegrees = 0;
    double rotationDegrees = 0;
    QPointF offsetM;
};

/// The camera of the predictive view: it looks at a pivot on the floor from some distance, and turns around it.
/// Positions in the window are in Qt's logical pixels, from the top left.
class CameraRig {
public:
    static constexpr double kFieldOfViewDegrees = 45;

    /// `heightM` is how high the building stands on the plan; the preset views keep all of it in the window.
    void SetFloor(const FloorExtent& floor, double heightM = 0) {
        m_floor = floor;
        m_heightM = heightM;
    }
    /// The camera stays where it is, so the zoom factor follows the new size.
    void Resize(QSize viewport);
    QSize Viewport() const { return m_viewport; }

    /// From straight above, with the whole plan in view.
    void SetTopView();
    /// The top view, tilted, and moved back where the tilt would bring the building's near side out of the window.
    void SetDefaultView();

    bool CanZoom(bool zoomIn) const;
    void Zoom(bool zoomIn);
    /// Screen pixels per pixel of the plan's picture, were the plan seen from above.
    double ZoomFactor() const;

    /// A drag that began in the upper half of the window turns the other way, so the floor follows the cursor.
    void Orbit(QPointF from, QPointF to, bool fromUpperHalf);
    void Pan(QPointF from, QPointF to);

    SceneRay RayAt(QPointF pixel) const;
    /// Nothing when the ray misses the plane or the plane lies behind the camera.
    std::optional<QVector3D> RayToPlane(QPointF pixel, const ScenePlane& plane = {}) const;
    /// Where a point in front of the camera appears in the window.
    QPointF Project(QVector3D point) const;

    QVector3D Position() const;
    QQuaternion Orientation() const;
    double Distance() const { return m_distance; }
    /// 0 straight above the pivot, 90 level with it.
    double DegreesFromVertical() const { return m_degreesFromVertical; }
    const Perspective& ShownPerspective() const { return m_shown; }

private:
    /// The distance that gives the zoom step, or, while the factor is free, that shows the whole plan.
    double SearchCameraDistance() const;
    /// The least distance from the pivot, as the camera is turned now, at which every corner of the building lies
    /// inside the window's margin.
    double DistanceToSeeBuilding() const;
    double Aspect() const;
    double WidthSeenPerMetre() const;
    void ShowAngles(double degreesFromVertical, double rotationDegrees);

    FloorExtent m_floor;
    double m_heightM = 0;
    QSize m_viewport{0, 0};
    QVector3D m_pivot;
    double m_yawDegrees = 0;
    double m_degreesFromVertical = 0;
    double m_distance = 10;
    std::optional<int> m_zoomStep; ///< index into the table of steps; nothing while the factor is free
    Perspective m_shown;
};

/// The index of the zoom step that follows a free factor in the given direction.
int NextZoomStep(double factor, bool zoomIn);
double ZoomStepFactor(int step);
