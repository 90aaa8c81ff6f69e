// One step of a beam: each ray goes to the nearest interface in its way.

#include "engine/propagation/BeamTracing.h"

#include "engine/base/StopRequest.h"
#include "engine/propagation/BeamQUICK.h"
#include "engine/propagation/SpentRays.h"
#include "engine/surfaces/Interface.h"
#include "engine/surfaces/InterfaceIndex.h"

#include <algorithm>
#include <mutex>
#include <span>

namespace {

/// BeamQUICK::AddRay, for a beam that holds rays, in a call of its own. In the loops that hand rays over it would be
/// one call too many for the compiler to inline the growth of the beam's two lists, and each would be called apart,
/// with a call's costs twice.
[[gnu::noinline]] void Collect(BeamQUICK& collecting, Ray* ray) {
    collecting.AddToHeld(ray, collecting.beamId);
}

/// BeamQUICK::HandOver, inline in the loops that hand every ray of a beam over: a member with external linkage is
/// never inlined in code built position-independent.
[[gnu::always_inline]] inline void HandOverRay(BeamQUICK& beam, Ray* ray, Interface* interface, bool& triRaysSent) {
    ray->hitInterfaceId = interface->GetSimObjectID();
    if (!interface->detection && SpentRays::UnwantedAfter(*ray))
        return;
    // A collecting beam that holds rays stays the one that the next rays join; without a detector that is all that
    // NextBeam and ReceiveRay do.
    if (BeamQUICK* collecting = interface->currentBeam;
        collecting && !interface->detection && collecting->GetRaysCount() > 0) {
        Collect(*collecting, ray);
    } else if (!interface->detection) {
        // What NextBeam does without a detector. A beam started here takes the room that the ray would have it
        // take, right as it is made, where the compiler knows its lists to be empty.
        bool started = false;
        BeamQUICK& taker = interface->CollectingFor(beam.volume, BeamQUICK::usualRayRoom, started);
        if (started)
            taker.sourceName = beam.sourceName;
        interface->ReceiveRay(ray);
    } else {
        interface->NextBeam(&beam);
        interface->ReceiveRay(ray);
    }
    if (beam.hasTriRays && !triRaysSent) {
        interface->ReceiveTriRays(*beam.GetTriRaysp());
        triRaysSent = true;
    }
}

} // namespace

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
    // The thread's flag read once: handing a ray over leaves it as it was.
    const SharedValue* const stop = StopRequest::Watched();
    for (const auto& [key, ray] : rays) {
        if (StopRequest::Pending(stop))
            break;
        if (const InterfaceIndex::Found found = index.FindNearest(*ray); found.position >= 0) {
            anyHit = true;
            ray->SetLength(found.distance);
            HandOverRay(*this, ray, index.InterfaceAt(found.position), triRaysSent);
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
            HandOverRay(*this, ray, index.InterfaceAt(hit.position), triRaysSent);
        }
    }
    EndTransmission(index);
    return anyHit;
}

void BeamQUICK::OpenTakers(InterfaceIndex& index, Volume* volume, std::span<const int> positions,
                           std::span<const std::size_t> sizes, std::span<BeamQUICK*> takers, std::span<char> started) {
    for (std::size_t group = 0; group < positions.size(); ++group) {
        index.NoteReached(positions[group]);
        Interface* interface = index.InterfaceAt(positions[group]);
        bool isNew = false;
        takers[group] = &interface->CollectingFor(volume, sizes[group], isNew);
        started[group] = isNew;
    }
    // A beam that was collecting already may not have taken a ray yet.
    for (std::size_t group = 0; group < positions.size(); ++group) {
        if (!started[group])
            takers[group]->Reserve(sizes[group]);
    }
}

void BeamQUICK::TakeOver(std::span<const int> groups, std::span<BeamQUICK* const> takers, std::span<const char> started,
                         bool boxFitted) {
    // What the interface's ReceiveTriRays and a new collecting beam would have taken, without detection.
    for (std::size_t group = 0; group < takers.size(); ++group) {
        if (started[group])
            takers[group]->sourceName = sourceName;
    }
    if (hasTriRays && !takers.empty())
        takers.front()->AddTriRays(triRays);
    for (std::size_t position = 0; position < groups.size(); ++position) {
        if (groups[position] >= 0)
            takers[static_cast<std::size_t>(groups[position])]->AddRay(rays[position].second);
    }
    if (!boxFitted)
        CheckRayLimits();
}

void BeamQUICK::EndTransmission(const InterfaceIndex& index) {
    if (index.DiffractionOn())
        FindDiffractionSources(*this, index.Interfaces());
    CheckRayLimits();
}

void BeamQUICK::HandOver(Ray* ray, Interface* interface, bool& triRaysSent) {
    HandOverRay(*this, ray, interface, triRaysSent);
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
