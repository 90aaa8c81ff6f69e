// One step of a beam: each ray goes to the nearest interface in its way.

#include "engine/propagation/BeamTracing.h"

#include "engine/base/CacheLineApart.h"
#include "engine/base/StopRequest.h"
#include "engine/base/WorkerPool.h"
#include "engine/propagation/BeamQUICK.h"
#include "engine/propagation/SpentRays.h"
#include "engine/surfaces/Interface.h"
#include "engine/surfaces/InterfaceIndex.h"

#include <algorithm>
#include <mutex>

bool BeamQUICK::TransmitToInterfaces(const std::vector<Interface*>* candidates) {
    InterfaceIndex index(candidates ? *candidates : interfaces());
    const bool anyHit = TransmitToInterfaces(index);
    if (!candidates)
        interfaces().clear();
    return anyHit;
}

bool BeamQUICK::TransmitToInterfaces(InterfaceIndex& index) {
    bool anyHit = false;
    bool triRaysSent = false;
    for (const auto& [key, ray] : rays) {
        if (StopRequest::Pending())
            break;
        if (const InterfaceHit hit = index.Nearest(*ray)) {
            anyHit = true;
            ray->SetLength(hit.distance);
            HandOver(ray, hit.interface, triRaysSent);
        }
    }
    EndTransmission(index);
    return anyHit;
}

bool BeamQUICK::TransmitToInterfaces(InterfaceIndex& index, std::span<const FoundHit> found) {
    bool anyHit = false;
    bool triRaysSent = false;
    for (std::size_t position = 0; position < found.size(); ++position) {
        if (StopRequest::Pending())
            break;
        if (const FoundHit& hit = found[position]; hit.position >= 0) {
            Ray* ray = rays[position].second;
            index.NoteReached(hit.position);
            anyHit = true;
            ray->SetLength(hit.distance);
            HandOver(ray, index.Interfaces()[static_cast<std::size_t>(hit.position)], triRaysSent);
        }
    }
    EndTransmission(index);
    return anyHit;
}

bool BeamQUICK::PlanHandOver(InterfaceIndex& index, std::span<const FoundHit> found, std::span<BeamQUICK*> takers) {
    // How many rays each reached interface takes, by its position in the index. A call that failed part way may have
    // left counts behind.
    thread_local std::vector<std::size_t> takenAt;
    thread_local std::vector<int> taking;
    for (const int position : taking)
        takenAt[static_cast<std::size_t>(position)] = 0;
    taking.clear();
    takenAt.resize(index.Interfaces().size());
    bool anyHit = false;
    bool triRaysSent = false;
    for (std::size_t position = 0; position < found.size(); ++position) {
        takers[position] = nullptr;
        const FoundHit& hit = found[position];
        if (hit.position < 0)
            continue;
        index.NoteReached(hit.position);
        anyHit = true;
        if (!hit.wanted)
            continue;
        Interface* interface = index.Interfaces()[static_cast<std::size_t>(hit.position)];
        takers[position] = &interface->CollectingFor(*this);
        if (takenAt[static_cast<std::size_t>(hit.position)]++ == 0)
            taking.push_back(hit.position);
        if (hasTriRays && !triRaysSent) {
            interface->ReceiveTriRays(triRays);
            triRaysSent = true;
        }
    }
    for (const int position : taking) {
        index.Interfaces()[static_cast<std::size_t>(position)]->currentBeam->Reserve(
            std::exchange(takenAt[static_cast<std::size_t>(position)], 0));
    }
    taking.clear();
    return anyHit;
}

void BeamQUICK::TakeOver(std::span<BeamQUICK* const> takers) {
    for (std::size_t position = 0; position < takers.size(); ++position) {
        if (takers[position])
            takers[position]->AddRay(rays[position].second);
    }
    CheckRayLimits();
}

void BeamQUICK::EndTransmission(const InterfaceIndex& index) {
    if (index.DiffractionOn())
        FindDiffractionSources(*this, index.Interfaces());
    CheckRayLimits();
}

namespace {

/// Enough rays to keep every thread busy, and few enough that a stop request is soon seen.
constexpr std::size_t raysPerRound = 65536;

/// Whole beams, until they hold raysPerRound rays, with all their rays in one list.
class Round {
public:
    /// Takes the beams from `next` on, and tells where the next round begins.
    std::size_t Gather(std::span<const int> beamIds, std::size_t next) {
        beams.clear();
        firstRays.clear();
        rays.clear();
        for (; next < beamIds.size() && rays.size() < raysPerRound; ++next) {
            if (BeamQUICK* beam = GETBEAM(beamIds[next])) {
                beams.push_back(beam);
                firstRays.push_back(rays.size());
                for (const auto& [key, ray] : *beam->GetRaysp())
                    rays.push_back(ray);
            }
        }
        firstRays.push_back(rays.size());
        return next;
    }
    /// Where the rays of a beam lie in the list.
    std::size_t FirstRay(std::size_t beam) const { return firstRays[beam]; }
    std::size_t EndRay(std::size_t beam) const { return firstRays[beam + 1]; }
    std::size_t RayCount(std::size_t beam) const { return EndRay(beam) - FirstRay(beam); }

    std::vector<BeamQUICK*> beams;
    std::vector<Ray*> rays;

private:
    std::vector<std::size_t> firstRays; ///< Of each beam, and the end of the last.
};

/// The rays to be searched were mostly made on other threads, so each of their cache lines has to come from another
/// core's cache. Asking for a ray's lines a few rays before it is searched lets those transfers overlap the search.
constexpr std::size_t raysAhead = 2;

void Prefetch(const Ray& ray) {
    const char* bytes = reinterpret_cast<const char*>(&ray);
    for (std::size_t offset = 0; offset < sizeof(Ray); offset += cacheLineBytes)
        __builtin_prefetch(bytes + offset, 1);
}

/// What a thread that searches reads for every ray, taken once from the calculation's thread. Read through the
/// captured references, each read would go to the calculation's stack, whose cache line that thread keeps writing
/// while it hands the searched beams over, and wait for the line to come back.
struct Shared {
    std::span<Ray* const> rays;
    std::span<FoundHit> found;
    const InterfaceIndex& index;
    std::vector<TriangleTree::Hit>& candidates;
    const SpentRays* spent;
};

/// TransmitBeamsToInterfaces for interfaces that neither detect nor diffract, in rounds and shares of the same sizes.
bool TakeOverOnThreads(std::span<const int> beamIds, InterfaceIndex& index, WorkerPool& pool) {
    const std::size_t shareCount = pool.SharesForUnevenItems();
    std::vector<CacheLineApart<std::vector<TriangleTree::Hit>>> candidates(shareCount);
    Round round;
    const std::vector<BeamQUICK*>& beams = round.beams;
    const std::vector<Ray*>& rays = round.rays;
    std::vector<FoundHit> found;
    std::vector<BeamQUICK*> takers;
    const SpentRays* const spent = SpentRays::Current();
    bool anyHit = false;
    for (std::size_t next = 0; next < beamIds.size() && !StopRequest::Pending();) {
        next = round.Gather(beamIds, next);
        found.assign(rays.size(), {});
        takers.assign(rays.size(), nullptr);
        // Each ray is ended where it hits, by the thread that searched it; this thread names the collecting beams in
        // the order of the beams, as soon as a beam's rays are searched.
        std::size_t planned = 0;
        pool.ForSharesInOrder(
            rays.size(), shareCount,
            [&](std::size_t first, std::size_t end, std::size_t share) {
                const Shared here = {rays, found, index, candidates[share].value, spent};
                for (std::size_t position = first; position < end && !StopRequest::Pending(); ++position) {
                    if (position + raysAhead < end)
                        Prefetch(*here.rays[position + raysAhead]);
                    Ray& ray = *here.rays[position];
                    const InterfaceIndex::Found nearest = here.index.Find(ray, here.candidates);
                    FoundHit& hit = here.found[position];
                    hit = {nearest.hit.distance, nearest.position};
                    if (nearest.position >= 0) {
                        ray.SetLength(nearest.hit.distance);
                        ray.hitInterfaceId = nearest.hit.interface->GetSimObjectID();
                        hit.wanted = !SpentRays::UnwantedAfter(ray, here.spent);
                    }
                }
            },
            [&](std::size_t searched) {
                for (; planned < beams.size() && round.EndRay(planned) <= searched && !StopRequest::Pending();
                     ++planned) {
                    const std::size_t first = round.FirstRay(planned);
                    const std::size_t count = round.RayCount(planned);
                    index.ResetReached();
                    anyHit = beams[planned]->PlanHandOver(index, std::span(found).subspan(first, count),
                                                          std::span(takers).subspan(first, count)) ||
                             anyHit;
                }
            });
        pool.ForShares(planned, shareCount, [&](std::size_t first, std::size_t end, std::size_t) {
            for (std::size_t beam = first; beam < end; ++beam)
                beams[beam]->TakeOver(std::span(takers).subspan(round.FirstRay(beam), round.RayCount(beam)));
        });
    }
    return anyHit;
}

} // namespace

bool TransmitBeamsToInterfaces(std::span<const int> beamIds, InterfaceIndex& index, WorkerPool& pool) {
    // Without them the beams that collect the rays need only be named in order, and take their rays on the threads.
    const auto detects = [](const Interface* interface) { return interface->detection != nullptr; };
    if (!index.DiffractionOn() && std::ranges::none_of(index.Interfaces(), detects))
        return TakeOverOnThreads(beamIds, index, pool);

    const std::size_t shareCount = pool.SharesForUnevenItems();
    std::vector<CacheLineApart<std::vector<TriangleTree::Hit>>> candidates(shareCount);
    Round round;
    const std::vector<Ray*>& rays = round.rays;
    std::vector<FoundHit> found;
    bool anyHit = false;
    for (std::size_t next = 0; next < beamIds.size() && !StopRequest::Pending();) {
        next = round.Gather(beamIds, next);
        found.assign(rays.size(), {});
        // Handing a beam over reads only its own rays' hits and touches neither the index's tree nor the other rays,
        // so this thread hands the beams over, in their order, as soon as their rays are searched.
        std::size_t handed = 0;
        const auto handOver = [&](std::size_t searched) {
            for (; handed < round.beams.size() && round.EndRay(handed) <= searched && !StopRequest::Pending();
                 ++handed) {
                index.ResetReached();
                anyHit = round.beams[handed]->TransmitToInterfaces(
                             index, std::span(found).subspan(round.FirstRay(handed), round.RayCount(handed))) ||
                         anyHit;
            }
        };
        pool.ForSharesInOrder(
            rays.size(), shareCount,
            [&](std::size_t first, std::size_t end, std::size_t share) {
                const Shared here = {rays, found, index, candidates[share].value, nullptr};
                // A ray left out for a stop request is never handed over: the request is seen there too.
                for (std::size_t position = first; position < end && !StopRequest::Pending(); ++position) {
                    if (position + raysAhead < end)
                        Prefetch(*here.rays[position + raysAhead]);
                    const InterfaceIndex::Found nearest = here.index.Find(*here.rays[position], here.candidates);
                    here.found[position] = {nearest.hit.distance, nearest.position};
                }
            },
            handOver);
    }
    return anyHit;
}

void BeamQUICK::HandOver(Ray* ray, Interface* interface, bool& triRaysSent) {
    ray->hitInterfaceId = interface->GetSimObjectID();
    if (!interface->detection && SpentRays::UnwantedAfter(*ray))
        return;
    interface->NextBeam(this);
    interface->ReceiveRay(ray);
    if (hasTriRays && !triRaysSent) {
        interface->ReceiveTriRays(triRays);
        triRaysSent = true;
    }
}

void TraceRaysToFaces(traceSlice* slice) {
    const std::lock_guard busy(slice->busy);
    slice->hit = false;
    const std::span rays(slice->rays->begin() + slice->firstRay, slice->rays->begin() + slice->endRay);
    for (Ray* ray : rays)
        ray->hitInterfaceId = -1;

    // The outer limit goes last, so that a wall which lies in it takes the ray.
    for (const bool outerLimit : {false, true}) {
        for (Interface* interface : *slice->interfaces) {
            if (interface && interface->TestName(outerLimitName) == outerLimit)
                interface->TestRaysHit(*slice->rays, slice->firstRay, slice->endRay);
        }
    }

    // Only the slice's interfaces can have taken a ray. Looking them up here, rather than in the registry of all
    // objects, spares the workers that registry's lock for every ray.
    std::vector<std::pair<int, Interface*>> byId;
    for (Interface* interface : *slice->interfaces) {
        if (interface)
            byId.emplace_back(interface->GetSimObjectID(), interface);
    }
    std::ranges::sort(byId, {}, &std::pair<int, Interface*>::first);
    const auto hitOf = [&byId](const Ray& ray) -> Interface* {
        const auto found = std::ranges::lower_bound(byId, ray.hitInterfaceId, {}, &std::pair<int, Interface*>::first);
        return found != byId.end() && found->first == ray.hitInterfaceId ? found->second : nullptr;
    };

    bool triRaysSent = false;
    for (Ray* ray : rays) {
        if (Interface* interface = hitOf(*ray)) {
            slice->hit = true;
            const std::lock_guard beamLock(*slice->beam);
            const std::lock_guard interfaceLock(*interface);
            slice->beam->HandOver(ray, interface, triRaysSent);
        }
    }
}
