#pragma once

#include "engine/base/Lockable.h"
#include "engine/propagation/Ray.h"

#include <functional>
#include <span>
#include <vector>

class BeamQUICK;
class Interface;

/// A hit this near does not count, and a later interface wins only by being nearer by more than this.
constexpr double hitMarginM = 1e-10;

/// Whether a hit at `distance` beats the best so far, which is -1 while there is none.
constexpr bool IsNearerHit(double distance, double best) {
    return distance > hitMarginM && (best == -1 || best - hitMarginM > distance);
}

struct RayHit {
    Interface* interface = nullptr;
    double distance = -1;
};

/// The nearest hit, found by asking every candidate in turn. The ray's hitNormal is left as that of the hit.
RayHit FindNearestHit(Ray& ray, std::span<Interface* const> candidates);

/// Whether any of the interfaces, the outer limit aside, has a diffraction model.
bool DiffractionIsOn(std::span<Interface* const> interfaces);

/// Records a diffraction source for each ray that narrowly misses an edge, and thins out those that lie close together.
void FindDiffractionSources(const BeamQUICK& beam, std::span<Interface* const> interfaces);

/// What the beams of one turn of a volume are traced against; worked out once for all of them.
struct TraceTargets {
    explicit TraceTargets(std::span<Interface* const> all) : interfaces(all), diffraction(DiffractionIsOn(all)) {}

    std::span<Interface* const> interfaces;
    bool diffraction;
    /// A faster way to the result of FindNearestHit over `interfaces`, hitNormal included. May be empty.
    std::function<RayHit(Ray&)> findHit;
    /// Tracing appends the interfaces that it handed rays to, some more than once. The caller resets and clears them.
    std::vector<Interface*> reached;
};

/// A run of one beam's rays, for a worker thread.
struct traceSlice {
    BeamQUICK* beam = nullptr;
    std::vector<Ray*>* rays = nullptr;
    int firstRay = 0;
    int endRay = 0;
    const std::vector<Interface*>* interfaces = nullptr;
    bool hit = false; ///< Result: a ray was handed to an interface.
    Lockable busy;    ///< Held while the worker runs.
};

/// Traces a slice, and hands its rays over under the locks of the interface and the beam. Several threads may each
/// run a slice of the same beam.
void TraceRaysToFaces(traceSlice* slice);

/// A cone that holds a bundle of rays: they start within `reach` of the apex, within `halfAngle` of the axis.
struct beamRange {
    /// Widens the cone to take the ray in.
    bool addRay(Ray* ray);

    CoordQUICK apex{3};
    double reach = 0;
    DirQUICK axis{3};
    double halfAngle = 0; ///< Degrees.
    std::vector<Ray*> rays;
};
