// One step of a beam: each ray goes to the nearest interface in its way.

#include "engine/propagation/BeamTracing.h"

#include "engine/base/StopRequest.h"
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
    if (index.DiffractionOn())
        FindDiffractionSources(*this, index.Interfaces());
    CheckRayLimits();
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
