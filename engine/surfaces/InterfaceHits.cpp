#include "engine/surfaces/Interface.h"

#include "engine/propagation/BeamQUICK.h"
#include "engine/propagation/EMRadiation.h"
#include "engine/surfaces/Aperture.h"
#include "engine/surfaces/InterfaceIndex.h"
#include "engine/surfaces/SurfaceShape.h"

#include <iostream>
#include <utility>

namespace {

/// The nearest of the crossings ahead that `accepts`, if it is nearer than the limit.
double NearestCrossing(const UpToTwo& crossings, double limit, const auto& accepts) {
    double nearest = noHit;
    for (const double t : crossings) {
        const bool inReach = t > surfaceEpsilon && (limit == noLimit || t < limit);
        if (inReach && (nearest == noHit || t < nearest) && accepts(t))
            nearest = t;
    }
    return nearest;
}

double NearestOf(double first, double second) {
    return IsNearerThan(second, first) ? second : first;
}

double NearestOverBeams(EMRadiation& radiation, const auto& distanceOf) {
    double nearest = noHit;
    for (const int id : radiation.beamIds) {
        if (BeamQUICK* beam = GETBEAM(id))
            nearest = NearestOf(nearest, distanceOf(beam));
    }
    return nearest;
}

} // namespace

double Interface::MeshDistance(const Vec3& start, const Vec3& direction, DirQUICK* normal, double limit) {
    double nearest = noHit;
    DirQUICK groupNormal;
    for (MeshGroup& group : meshGroups) {
        double t = 0.0;
        if (!group.distance(t, start, direction, &groupNormal, limit) || (nearest != noHit && t >= nearest))
            continue;
        nearest = t;
        if (normal)
            *normal = groupNormal;
    }
    return nearest;
}

double Interface::BoundedDistance(const Vec3& start, const Vec3& direction, double limit) {
    if (!shape || !aperture)
        return noHit;
    return NearestCrossing(shape->Placed().Crossings(start, direction, {}), limit,
                           [&](double t) { return aperture->Contains(start + t * direction); });
}

double Interface::BandDistance(const Vec3& start, const Vec3& direction, double limit) {
    Aperture* first = outerGuide1 ? outerGuide1->aperture : nullptr;
    Aperture* second = outerGuide2 ? outerGuide2->aperture : nullptr;
    double t = noHit;
    if (!first || !second || !first->surfaceShape || !second->surfaceShape ||
        !first->Distance(start, direction, t, noLimit, noLimit) || (limit != noLimit && limit < t))
        return noHit;

    // The wall is endless; the hit counts where it lies between the two guides' surfaces.
    const Vec3 axis = first->Outline().axis;
    const Vec3 hit = start + t * direction;
    const Vec3 foot = start + t * PerpendicularPart(direction, axis);
    Vec3 onFirst;
    Vec3 onSecond;
    if (!first->surfaceShape->Intersect(foot, axis, onFirst, projectionRange) ||
        !second->surfaceShape->Intersect(foot, second->Outline().axis, onSecond, projectionRange))
        return noHit;
    const double span = Length(onFirst - onSecond);
    return Length(hit - onFirst) > span || Length(hit - onSecond) > span ? noHit : t;
}

double Interface::TestHitDistance(const Vec3& start, const Vec3& direction, DirQUICK* normal, double limit) {
    if (PrepareMesh())
        return MeshDistance(start, direction, normal, limit);
    switch (Settings().type) {
    case PV_TYPE_APERTURE_FUNCTION:
        return BoundedDistance(start, direction, noLimit);
    case PV_TYPE_APERTURE_EXTEND:
        return BandDistance(start, direction, noLimit);
    case PV_TYPE_CLOSED_SURFACE:
        if (!shape)
            return noHit;
        return NearestCrossing(shape->Placed().Crossings(start, direction, {.reach = limit}), noLimit,
                               [](double) { return true; });
    default:
        return noHit;
    }
}

std::array<double, 2> Interface::TestVerticalDistances(const Vec3& point) {
    if (!PrepareMesh())
        return {TestHitDistance(point, {0, 0, -1}), TestHitDistance(point, unitZ)};
    // The first probe of a run meets the thousand walls of a large floor, and crosses none of them. Of each triangle
    // of a wall, one edge from the first corner stands upright, or the two run alike across the floor to the bit, as
    // AddWall raises both ends of a stretch by the same. For a vertical line the product that the triangle test
    // divides by is then 0, or not a number, which it takes for no crossing: the answer is known without the
    // group's bounds, which the probe worked out for every wall.
    if (m_meshUpright)
        return {noHit, noHit};
    // As MeshDistance does for each direction: of equal hits, the earlier group's.
    std::array<double, 2> nearest = {noHit, noHit};
    for (MeshGroup& group : meshGroups) {
        const std::array<double, 2> distances = group.VerticalDistances(point);
        for (std::size_t way = 0; way < nearest.size(); ++way) {
            if (distances[way] != noHit && (nearest[way] == noHit || distances[way] < nearest[way]))
                nearest[way] = distances[way];
        }
    }
    return nearest;
}

double Interface::TestRayHit(Ray* ray, double limit) {
    if (hitTestOff || ray->TraceAgePastLimit())
        return noHit;
    if (PrepareMesh()) {
        ray->tested = true;
        DirQUICK normal = ray->hitNormal.Quick();
        const double t = MeshDistance(ray->origin, ray->direction, &normal, limit);
        ray->hitNormal = normal;
        return t;
    }
    switch (Settings().type) {
    case PV_TYPE_APERTURE_FUNCTION: {
        const bool startsHere = ray->fromInterfaceId != noId && ray->fromInterfaceId == GetSimObjectID();
        return startsHere ? noHit : BoundedDistance(ray->origin, ray->direction, limit);
    }
    case PV_TYPE_APERTURE_EXTEND:
        return BandDistance(ray->origin, ray->direction, limit);
    case PV_TYPE_CLOSED_SURFACE: {
        const double t = TestHitDistance(ray->origin, ray->direction, nullptr, limit);
        return limit == noLimit ? t : std::min(t, limit);
    }
    default:
        return noHit;
    }
}

double Interface::TestHitDistance(std::span<Ray* const> rays, int first, int end) {
    // A finished mesh can be read by all threads at once. Reading an analytic shape may update it.
    std::unique_lock<Lockable> guard(*this);
    const bool hasMesh = PrepareMesh();
    if (hasMesh) {
        for (MeshGroup& group : meshGroups)
            group.UpdateIfStale();
        guard.unlock();
    }
    for (int i = first; i < end; ++i) {
        Ray& ray = *rays[static_cast<std::size_t>(i)];
        if (ray.TraceAgePastLimit())
            continue;
        DirQUICK normal(3);
        const double t = hasMesh ? MeshDistance(ray.origin, ray.direction, &normal, noLimit)
                                 : TestHitDistance(ray.origin, ray.direction);
        if (t > 0 && (ray.length > t || ray.hitInterfaceId == noId)) {
            ray.SetLength(t);
            ray.hitNormal = normal;
            ray.hitInterfaceId = GetSimObjectID();
        }
    }
    return noHit;
}

double Interface::TestRaysHit(std::span<Ray* const> rays, int first, int end) {
    return hitTestOff ? noHit : TestHitDistance(rays, first, end);
}

double Interface::TestHitDistance(const Vec3& point) {
    return Settings().type == PV_TYPE_CLOSED_SURFACE && shape ? shape->TestDistance(point) : noHit;
}

bool Interface::GetNormal(const Vec3& point, DirQUICK& normal) {
    switch (Settings().type) {
    case PV_TYPE_CLOSED_SURFACE:
    case PV_TYPE_APERTURE_FUNCTION:
        return shape && shape->GetNormal(point, normal);
    case PV_TYPE_APERTURE_EXTEND:
        return outerGuide1 && outerGuide1->aperture && outerGuide1->aperture->GetNormal(point, normal);
    default:
        return Settings().type == PV_TYPE_3D_MODEL;
    }
}

int Interface::TestRayMiss(Ray* ray, std::vector<RayFaceMiss>& records, double window) {
    if (hitTestOff || ray->TraceAgePastLimit())
        return -1;
    if (!PrepareMesh()) {
        // Once per run: every ray of every beam would repeat it.
        if (!std::exchange(m_missErrorShown, true))
            std::cout << "ERROR!!! TestRayMiss() called on interface without exact mesh\n";
        return -1;
    }
    const int result = TestMissDistance(ray, records, window);
    ray->tested = true;
    return result;
}

int Interface::TestMissDistance(Ray* ray, std::vector<RayFaceMiss>& records, double window) {
    if (!PrepareMesh())
        return -1;
    for (const MeshGroup& group : meshGroups)
        group.missDistance(ray, records, window);
    return records.empty() ? 0 : 1;
}

int Interface::TestMissDistance(const Vec3&) {
    std::cout << "ERROR!!! TestMissDistance(CoordQUICK& point) called..?\n";
    return -1;
}

double Interface::TestRadiation(EMRadiation* radiation) {
    return NearestOverBeams(*radiation, [this](BeamQUICK* beam) { return TestRadiation(beam); });
}

double Interface::TestRadiation(BeamQUICK* beam) {
    if (hitTestOff)
        return noHit;
    if (CanTestRad())
        return TestRad(beam, noHit);
    double nearest = noHit;
    for (const auto& [key, ray] : *beam->GetTestRaysp())
        nearest = NearestOf(nearest, TestRayHit(ray, noLimit));
    return nearest;
}

double Interface::TestRad(EMRadiation* radiation, double fallback) {
    const double nearest = NearestOverBeams(*radiation, [this](BeamQUICK* beam) { return TestRad(beam, noHit); });
    return nearest == noHit ? fallback : nearest;
}

double Interface::TestRad(BeamQUICK* beam, double fallback) {
    PrepareMesh();
    double nearest = noHit;
    for (const auto& [key, ray] : *beam->GetTestRaysp()) {
        DirQUICK normal = ray->hitNormal.Quick();
        const double t = MeshDistance(ray->origin, ray->direction, &normal, noLimit);
        ray->hitNormal = normal;
        ray->tested = ray->tested || t != noHit;
        nearest = NearestOf(nearest, t);
    }
    return nearest == noHit ? fallback : nearest;
}
