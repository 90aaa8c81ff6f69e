#pragma once

#include "engine/surfaces/Diffraction.h"
#include "engine/surfaces/Tolerances.h"

#include <array>
#include <vector>

/// The part of a triangle that the hit test needs.
struct Triangle {
    /// Moeller and Trumbore's test. Edges and corners belong to the triangle; a crossing at the ray's own origin does
    /// not count. `t` is written whenever the ray's line crosses. The tree's search repeats these steps two triangles
    /// at a time, and must follow any change made here.
    [[gnu::always_inline]] bool distance(double& t, const Vec3& origin, const Vec3& direction) const {
        const Vec3 p = Cross(direction, edge2);
        const double determinant = Dot(edge1, p);
        if (!(std::abs(determinant) >= meshEpsilon))
            return false;
        const double inverse = 1 / determinant;
        const Vec3 s = origin - firstPoint;
        const double u = Dot(s, p) * inverse;
        if (u < -edgeTolerance || u > 1 + edgeTolerance)
            return false;
        const Vec3 q = Cross(s, edge1);
        const double v = Dot(direction, q) * inverse;
        if (v < -edgeTolerance || u + v > 1 + edgeTolerance)
            return false;
        t = Dot(edge2, q) * inverse;
        return t > meshEpsilon;
    }

    std::array<Vec3, 3> Corners() const { return {firstPoint, firstPoint + edge1, firstPoint + edge2}; }
    /// Too small for any ray to hit, or not finite.
    bool IsDegenerate() const {
        const double doubleArea = Length(Cross(edge1, edge2));
        return !std::isfinite(doubleArea) || doubleArea < meshEpsilon / 2;
    }

    Vec3 firstPoint;
    Vec3 edge1; ///< To the second corner.
    Vec3 edge2; ///< To the third corner.
};

/// One triangle of an interface's mesh. Its tests change nothing, so any number of threads may run them.
class MeshElement : public Triangle {
public:
    MeshElement(int owner, const Vec3& point1, const Vec3& point2, const Vec3& point3);

    /// Which of the edges from corner 1 to 2, 2 to 3 and 3 to 1 diffract; at first all.

    Vec3 getPoint1() const { return firstPoint; }
    Vec3 getPoint2() const { return firstPoint + edge1; }
    Vec3 getPoint3() const { return firstPoint + edge2; }
    Vec3 getDir1() const { return Normalized(edge1); }
    Vec3 getDir2() const { return Normalized(edge2 - edge1); }
    Vec3 getDir3() const { return Normalized(-edge2); }

    /// Appends a record when the ray, which has its length and hit normal, passes outside an edge within `window`.
    void missDistance(Ray* ray, std::vector<RayFaceMiss>& records, double window) const;

    // The closest approach of the lines origin + s direction and edgeStart + t edgeDirection.

    /// s
    static double distLineClosestToLine(const Vec3& origin, const Vec3& direction, const Vec3& edgeStart,
                                        const Vec3& edgeDirection);
    /// t
    static double getDistOnEdgeNearLine(const Vec3& origin, const Vec3& direction, const Vec3& edgeStart,
                                        const Vec3& edgeDirection);
    /// From the point at `s` to the edge's line.
    static double distMissLineForwardToLine(const Vec3& origin, const Vec3& direction, double s, const Vec3& edgeStart,
                                            const Vec3& edgeDirection);

    Vec3 centroid;
    Vec3 normal; ///< Seen from where it points, the corners run counter-clockwise.
    double boundRadius;
    int ownerId; ///< The SimObjectID of the interface.
    std::array<bool, 3> diffractEdges = {true, true, true};
    /// Other triangles of the same interface cover this one, as on the way back along a wall of two points.
    bool repeatsFace = false;
};
