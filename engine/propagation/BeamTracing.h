#pragma once

#include "engine/base/Lockable.h"
#include "engine/propagation/RayTable.h"

#include <span>
#include <vector>

class BeamQUICK;
class Interface;
class InterfaceIndex;
class WorkerPool;
struct DiffractSource;

/// Records a diffraction source for each ray that narrowly misses an edge, and thins out those that lie close together.
void FindDiffractionSources(const BeamQUICK& beam, std::span<Interface* const> interfaces);

/// Of two sources that lie close together, keeps the one with the smaller angle.
void MergeDiffractionSources(std::vector<DiffractSource>& sources);

/// Does what TransmitToInterfaces does to each of these beams in turn, with the nearest hits searched for on all the
/// pool's threads, and leaves the reached interfaces collecting for the last beam. Each ray is searched for by one
/// thread, and the rays are handed over in the order of the beams on the calling thread, so the outcome is that of the
/// beams' own loop to the last bit. True when any ray hit.
bool TransmitBeamsToInterfaces(std::span<const int> beamIds, InterfaceIndex& index, WorkerPool& pool);

/// A run of one beam's rays, for a worker thread.
struct traceSlice {
    BeamQUICK* beam = nullptr;
    RayList* rays = nullptr;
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
