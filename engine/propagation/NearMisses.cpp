// Which of the edges that a beam's rays pass become sources of diffracted rays.

#include "engine/base/StopRequest.h"
#include "engine/propagation/BeamQUICK.h"
#include "engine/surfaces/Interface.h"

namespace {

constexpr double missWindowM = 1;
constexpr double mergeDistanceM = 2 * missWindowM;

/// An interface that names no model takes part.
bool TakesPart(Interface* interface) {
    return interface && interface->Settings().diffractModel != PV_DIFFRACT_OFF;
}

bool LiesClearlyBefore(const Ray& ray, const RayFaceMiss& miss, double limit) {
    if (miss.alongDist >= limit)
        return false;
    const double angle = ray.direction.Angle(miss.faceNormal);
    const double slant = DegreesToRadians(angle > 90 ? angle - 90 : angle);
    return miss.alongDist - std::tan(slant) * miss.missDist < limit;
}

/// Of the group of misses that the ray comes to first, the one whose face lies most nearly along its way.
RayFaceMiss* ChooseMiss(const Ray& ray, std::vector<RayFaceMiss>& misses) {
    RayFaceMiss* chosen = nullptr;
    double groupStart = 0;
    double groupEnd = 0;
    for (RayFaceMiss& miss : misses) {
        if (!chosen || LiesClearlyBefore(ray, miss, groupStart - missWindowM)) {
            chosen = &miss;
            groupStart = groupEnd = miss.alongDist;
        } else if (groupStart - missWindowM < miss.alongDist && miss.alongDist < groupEnd + missWindowM) {
            groupStart = std::min(groupStart, miss.alongDist);
            groupEnd = std::max(groupEnd, miss.alongDist);
            if (ray.direction.Angle(miss.faceDir) < ray.direction.Angle(chosen->faceDir))
                chosen = &miss;
        }
    }
    return chosen;
}

} // namespace

void MergeDiffractionSources(std::vector<DiffractSource>& sources) {
    // Which source of a cluster survives depends on the order of the comparisons, so that order is part of the result:
    // after a removal both cursors go on from the source before the gap.
    for (std::size_t a = 0; a < sources.size(); ++a) {
        for (std::size_t b = 0; b < sources.size(); ++b) {
            if (a == b || !(Length(Vec3(sources[a].edgePoint) - sources[b].edgePoint) < mergeDistanceM))
                continue;
            const std::size_t loser = sources[b].angle > sources[a].angle ? b : a;
            sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(loser));
            a = b = loser == 0 ? 0 : loser - 1;
        }
    }
}

void FindDiffractionSources(const BeamQUICK& beam, std::span<Interface* const> interfaces) {
    std::vector<Interface*> edged;
    std::ranges::copy_if(interfaces, std::back_inserter(edged), [](Interface* interface) {
        return TakesPart(interface) && !interface->TestName(outerLimitName);
    });

    std::vector<RayFaceMiss> misses;
    for (const auto& [key, ray] : *beam.GetRaysp()) {
        if (StopRequest::Pending())
            return;
        misses.clear();
        for (Interface* interface : edged)
            interface->TestRayMiss(ray, misses, missWindowM);
        if (RayFaceMiss* miss = ChooseMiss(*ray, misses)) {
            miss->interface->diffractSources.push_back({std::move(miss->ray), miss->edgePoint, miss->faceDir,
                                                        miss->edgeDir, ray->direction.Angle(miss->faceDir),
                                                        miss->missDist});
        }
    }
    for (Interface* interface : interfaces) {
        if (TakesPart(interface))
            MergeDiffractionSources(interface->diffractSources);
    }
}
