#include "engine/surfaces/MeshElement.h"

#include "engine/propagation/Ray.h"
#include "engine/surfaces/Interface.h"

namespace {

/// A ray counts as facing a triangle above this cosine to its normal.
constexpr double facingCosine = 0.95;
/// An edge diffracts only this many windows clear of the ray's origin and of its end.
constexpr double windowsFromOrigin = 2;
constexpr double windowsFromEnd = 5;
/// Metres. A nearer edge belongs to the surface on which the ray ends.
constexpr double clearOfHitSurface = 0.01;
/// The largest angle that the miss may subtend at the ray's origin.
constexpr double maxMissDegrees = 2;

struct Approach {
    double along;
    double miss;
    Vec3 edgePoint;
    Vec3 edgeDirection;
};

bool Diffracts(const Ray& ray, const Approach& approach, double window) {
    return approach.miss < window && approach.along > surfaceEpsilon && approach.along > windowsFromOrigin * window &&
           approach.along < ray.length - windowsFromEnd * window &&
           std::abs(Dot(ray.hitNormal, approach.edgePoint - ray.End())) > clearOfHitSurface &&
           RadiansToDegrees(std::asin(approach.miss / approach.along)) < maxMissDegrees;
}

} // namespace

MeshElement::MeshElement(int owner, const Vec3& point1, const Vec3& point2, const Vec3& point3)
    : Triangle{point1, point2 - point1, point3 - point1}, centroid(1.0 / 3 * (point1 + point2 + point3)),
      normal(Normalized(Cross(edge1, edge2))),
      // The root of the largest square is the largest root, to the bit, as the root is rounded correctly.
      boundRadius(
          std::sqrt(std::max({Dot(centroid - point1, centroid - point1), Dot(centroid - point2, centroid - point2),
                              Dot(centroid - point3, centroid - point3)}))),
      ownerId(owner) {}

double MeshElement::distLineClosestToLine(const Vec3& origin, const Vec3& direction, const Vec3& edgeStart,
                                          const Vec3& edgeDirection) {
    const Vec3 w = origin - edgeStart;
    const double skew = Dot(direction, edgeDirection);
    const double edgeSquare = Dot(edgeDirection, edgeDirection);
    return (Dot(w, edgeDirection) * skew - Dot(w, direction) * edgeSquare) /
           (Dot(direction, direction) * edgeSquare - skew * skew);
}

double MeshElement::getDistOnEdgeNearLine(const Vec3& origin, const Vec3& direction, const Vec3& edgeStart,
                                          const Vec3& edgeDirection) {
    return distLineClosestToLine(edgeStart, edgeDirection, origin, direction);
}

double MeshElement::distMissLineForwardToLine(const Vec3& origin, const Vec3& direction, double s,
                                              const Vec3& edgeStart, const Vec3& edgeDirection) {
    return Length(Cross(origin + s * direction - edgeStart, edgeDirection)) / Length(edgeDirection);
}

void MeshElement::missDistance(Ray* ray, std::vector<RayFaceMiss>& records, double window) const {
    const Vec3 origin = ray->origin;
    const Vec3 direction = ray->direction;
    const double lineToCentroid = Length(Cross(centroid - origin, direction));
    if (double t = 0.0; lineToCentroid > 2 * (boundRadius + window) || IsDegenerate() || distance(t, origin, direction))
        return;

    const bool facing = std::abs(Dot(direction, normal)) > facingCosine;
    const std::array<Vec3, 3> corners = Corners();
    std::optional<Approach> best;
    for (int edge = 0; edge < 3; ++edge) {
        if (!diffractEdges[edge])
            continue;
        const Vec3& start = corners[edge];
        const double edgeLength = Length(corners[(edge + 1) % 3] - start);
        const Vec3 edgeDirection = (corners[(edge + 1) % 3] - start) / edgeLength;
        const double along = distLineClosestToLine(origin, direction, start, edgeDirection);
        const double t = getDistOnEdgeNearLine(origin, direction, start, edgeDirection);
        const Approach approach = {along, distMissLineForwardToLine(origin, direction, along, start, edgeDirection),
                                   start + t * edgeDirection, edgeDirection};
        // Only the first edge owns its corners. For a ray parallel to the edge every comparison fails.
        const bool onEdge = edge == 0 ? t >= 0 && t <= edgeLength : t > 0 && t < edgeLength;
        const bool outside = Dot(origin + along * direction - approach.edgePoint, approach.edgePoint - centroid) > 0;
        const bool better = !best || (facing ? along > best->along : approach.miss < best->miss);
        if (onEdge && outside && better && Diffracts(*ray, approach, window))
            best = approach;
    }
    if (!best)
        return;

    const Vec3 across = Cross(best->edgeDirection, normal);
    RayFaceMiss& record = records.emplace_back();
    record.ray = std::make_unique<Ray>(*ray);
    record.ray->setPrevRay(ray, Length(origin - best->edgePoint));
    record.interface = dynamic_cast<Interface*>(SimObject::GetObjectGlobally(ownerId));
    record.alongDist = best->along;
    record.missDist = best->miss;
    record.edgePoint = best->edgePoint.AsPoint();
    record.faceDir = (Dot(across, centroid - best->edgePoint) < 0 ? -across : across).AsDirection();
    record.edgeDir = best->edgeDirection.AsDirection();
    record.faceNormal = normal.AsDirection();
}
