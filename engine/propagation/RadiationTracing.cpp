// Tracing a radiation record straight to interfaces or scene elements, with its test rays going first.

#include "engine/propagation/BeamQUICK.h"
#include "engine/propagation/EMRadiation.h"
#include "engine/surfaces/Interface.h"
#include "engine/surfaces/InterfaceIndex.h"

#include <utility>

namespace {

using ElementGroups = std::vector<std::vector<EMRadiation::ElementTest>>;

/// The element that the ray meets, to which it is then shortened; or null.
const EMRadiation::ElementTest* TestAgainstElements(Ray* ray, const ElementGroups& groups) {
    Logging& log = ParvoBase::statusLog_p();
    const EMRadiation::ElementTest* met = nullptr;
    double best = noHit;
    for (const auto& group : groups) {
        for (const EMRadiation::ElementTest& element : group) {
            log << "elementIt to test ray against...\n";
            if (const double distance = element(ray); IsNearerThan(distance, best)) {
                log << "EMRadiation::TransmitToElements .. test ray hit\n";
                best = distance;
                met = &element;
                break;
            }
        }
    }
    if (met)
        ray->SetLength(best);
    return met;
}

const EMRadiation::ElementTest* FirstElementMet(const BeamQUICK& beam, const ElementGroups& groups) {
    Logging& log = ParvoBase::statusLog_p();
    log << "beamp->GetTestRaysCount() > 0\n";
    const LogIndent indent(log);
    for (const auto& [key, ray] : *beam.GetTestRaysp()) {
        log << "rayIt to test...\n";
        if (const auto* met = TestAgainstElements(ray, groups))
            return met;
    }
    return nullptr;
}

} // namespace

bool EMRadiation::AddInterfaceInLine(Interface* interface) {
    if (interface)
        interfaces.push_back(interface);
    return true;
}

bool EMRadiation::TransmitToInterfaces(const std::vector<Interface*>* candidates) {
    const std::vector<Interface*> targets = candidates ? *candidates : std::exchange(interfaces, {});
    bool anyHit = false;
    for (BeamQUICK* beam : GetWorkingBeams()) {
        if (std::exchange(beam->radiationTraced, true))
            continue;
        if (TraceTestRays(*beam, targets) || !useTestRays)
            anyHit = TraceRays(*beam, targets) || anyHit;
    }
    return anyHit;
}

bool EMRadiation::TraceTestRays(BeamQUICK& beam, const std::vector<Interface*>& targets) const {
    bool anyHit = false;
    for (const auto& [key, ray] : *beam.GetTestRaysp()) {
        const InterfaceHit hit = NearestHitPlain(targets, *ray);
        if (!hit)
            continue;
        ray->SetLength(hit.distance);
        if (!std::exchange(anyHit, true)) {
            hit.interface->NextRadiation(radId);
            hit.interface->NextBeam(&beam);
        }
        hit.interface->ReceiveTestRay(ray);
    }
    return anyHit;
}

bool EMRadiation::TraceRays(BeamQUICK& beam, const std::vector<Interface*>& targets) const {
    // Neighbouring rays tend to hit the same interface, so the last one hit is asked first and limits the search.
    std::vector<Interface*> order{nullptr};
    order.insert(order.end(), targets.begin(), targets.end());
    bool triRaysSent = false;
    for (const auto& [key, ray] : *beam.GetRaysp()) {
        if (const InterfaceHit hit = NearestHitPlain(order, *ray)) {
            order.front() = hit.interface;
            ray->SetLength(hit.distance);
            hit.interface->NextRadiation(radId);
            beam.HandOver(ray, hit.interface, triRaysSent);
        }
    }
    return order.front() != nullptr;
}

bool EMRadiation::TransmitToElements(const ElementGroups& groups) {
    Logging& log = statusLog_p();
    log << "EMRadiation::TransmitToElements\n";
    const LogIndent indent(log);
    for (const BeamQUICK* beam : GetWorkingBeams()) {
        log << "beam...\n";
        const ElementTest* element = beam->GetTestRaysCount() > 0 ? FirstElementMet(*beam, groups) : nullptr;
        if (!element)
            continue;
        log << "EMRadiation::TransmitToElements .. loop through rays\n";
        for (const auto& [key, ray] : *beam->GetRaysp()) {
            log << "rayIt to test...\n";
            if (const double distance = (*element)(ray); distance > surfaceEpsilon)
                ray->SetLength(distance);
        }
    }
    return true;
}
