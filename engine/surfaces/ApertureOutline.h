#pragma once

#include "engine/geometry/Vec3.h"
#include "engine/parameters/ParamValue.h"

#include <optional>
#include <span>
#include <vector>

/// Which wall of a ring guides rays.
enum eApertureEdge : int { APEDGE_ANY = 0, APEDGE_INNER = 1, APEDGE_OUTER = 2 };

/// How finely an outline is divided into points.
struct OutlineSteps {
    static OutlineSteps ForDetail(eParamValue renderDetail);

    int angular = 0;
    int radial = 0;
    int grid = 0;
};

/// The geometry of an aperture, as plain values: an ellipse, a rectangle, either of them as a ring, a strip along two
/// points, or a polygon, which has nothing but its outline.
struct ApertureOutline {
    static constexpr double noRingSize = -1.0;

    bool IsRing() const { return sizeInner != noRingSize || sizeOuter != noRingSize; }

    /// 0 at the centre (on the inner rim of a ring) and 1 on the outer rim. Nothing for an outline without an extent.
    std::optional<double> Coordinate(const Vec3& point) const;
    /// The rim included.
    bool Contains(const Vec3& point) const;
    /// In the aperture's plane; nothing for a shape without one.
    std::optional<Vec3> Normal(const Vec3& point) const;
    /// How far along the ray the wall lies that the outline sweeps along its axis. The limits apply to a ray that only
    /// touches a round wall.
    std::optional<double> WallDistance(const Vec3& origin, const Vec3& direction, double tMin, double tMax) const;

    // These append points of the aperture's plane, and are false for a shape without such a set.

    /// Each pair of indices is a line.
    bool RenderPoints(std::vector<Vec3>& out, std::vector<int>& indices) const;
    /// Each three points are a triangle.
    bool MeshPoints(std::vector<Vec3>& out) const;
    bool OutlinePoints(std::vector<Vec3>& out) const;

    /// PV_APERTURE_CIRCLE_3D, _SQUARE_3D, _POINTS_WIDTH or _POINT_POLYGON.
    eParamValue shape = PV_NONE;
    Vec3 centre;
    Vec3 axis = unitZ; ///< The normal of the plane.
    Vec3 axis2 = unitX;
    Vec3 axis3 = unitY;
    double radius = 0.0;
    double size = 0.0;   ///< A diameter or a side, like the two sizes of a ring.
    double width = 0.0;  ///< Of a strip, which reaches half of it beyond each of its points.
    double ratio1 = 1.0; ///< Stretches along axis2.
    double ratio2 = 1.0; ///< Stretches along axis3.
    double sizeInner = noRingSize;
    double sizeOuter = noRingSize;
    eApertureEdge guideEdge = APEDGE_ANY;
    std::span<const Vec3> points; ///< Of a strip or polygon.
    OutlineSteps steps;
};
