// Giving each test point the traced rays that pass near it.

#include "engine/evaluation/SimEvaluation.h"

#include "engine/base/CacheLineApart.h"
#include "engine/base/ProcessorKinds.h"
#include "engine/base/WorkerPool.h"
#include "engine/evaluation/CatchGrid.h"
#include "engine/propagation/BeamQUICK.h"
#include "engine/propagation/EMRadiation.h"
#include "engine/propagation/TestPoint.h"
#include "engine/surfaces/Volume.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace {

/// A run of beams to be tested against every test point. Tasks over different beams may run at the same time.
struct TestPointTask {
    std::span<BeamQUICK* const> beams;
    const CatchGrid& grid;
    const SharedValue& stopFlag;
};

std::vector<BeamQUICK*> TracedBeams(const SimulationDocument& document) {
    std::vector<BeamQUICK*> beams;
    for (const SimulationResults* results : document.resultGroups) {
        for (const EMRadiation* radiation : results->emRadiations) {
            for (const int id : radiation->beamIds) {
                if (BeamQUICK* beam = GETBEAM(id))
                    beams.push_back(beam);
            }
        }
    }
    return beams;
}

/// The ids of the traced beams, in the order of their radiations, which is the order of the rays.
std::vector<int> TracedBeamIds(const SimulationDocument& document) {
    std::vector<int> ids;
    for (const SimulationResults* results : document.resultGroups) {
        for (const EMRadiation* radiation : results->emRadiations)
            ids.insert(ids.end(), radiation->beamIds.begin(), radiation->beamIds.end());
    }
    return ids;
}

/// Calls `caught(number of the point, squared distance from the ray's origin to it)` for each point that catches the
/// ray.
template <class Caught>
void CatchRay(const CatchGrid& grid, const BeamQUICK& beam, Ray& ray, Caught caught) {
    ray.setRaySuccess(false);
    ray.successDist = -1;
    grid.ForEachCatch(ray.origin.Quick(), ray.direction.Quick(), ray.GetLength(),
                      [&](const CatchSphere& sphere, double squaredDistance) {
                          const VectorQUICK centre(sphere.x, sphere.y, sphere.z);
                          if (beam.containsPoint(&centre, sphere.radius))
                              caught(sphere.index, squaredDistance);
                      });
}

/// Calls `forRay(beam, ray)` for every ray in order, until told to stop.
template <class ForRay>
void EachRay(const TestPointTask& task, ForRay forRay) {
    for (BeamQUICK* beam : task.beams) {
        for (Ray* ray : *beam->GetRaysVecp()) {
            if (task.stopFlag.Get())
                return;
            forRay(*beam, *ray);
        }
    }
}

/// Calls `caught(number of the point, ray)`, for each point in the order of the rays.
template <class Caught>
void RaysToTestPoints(const TestPointTask& task, Caught caught) {
    EachRay(task, [&](const BeamQUICK& beam, Ray& ray) {
        CatchRay(task.grid, beam, ray, [&](std::size_t point, double) { caught(point, &ray); });
    });
}

/// Each share of the beams notes its catches, and they are handed over in the order of the shares, which is that of
/// the beams. So the result does not depend on which thread is faster.
void CatchShared(const TestPointTask& whole, const std::vector<TestPoint*>& points, WorkerPool& pool) {
    using Catches = std::vector<std::pair<std::size_t, Ray*>>;
    std::vector<Catches> byShare(pool.SharesForUnevenItems());
    pool.ForShares(whole.beams.size(), byShare.size(), [&](std::size_t first, std::size_t end, std::size_t share) {
        const TestPointTask part = {whole.beams.subspan(first, end - first), whole.grid, whole.stopFlag};
        Catches& catches = byShare[share];
        RaysToTestPoints(part, [&catches](std::size_t point, Ray* ray) { catches.emplace_back(point, ray); });
    });
    for (const Catches& catches : byShare) {
        for (const auto& [point, ray] : catches)
            points[point]->AddRay(ray);
    }
}

/// A point's strongest ray so far, and where that ray comes in the order of all rays.
struct StrongestAt {
    /// Takes the other's find if it is stronger or, as strong, comes first. Finds merged in any order then end as one
    /// that was offered all the rays in their order, which keeps the first of equal ones.
    void Merge(const StrongestAt& other) {
        if (other.strongest.Found() &&
            (!strongest.Found() || other.strongest.PowerDbw() > strongest.PowerDbw() ||
             (other.strongest.PowerDbw() == strongest.PowerDbw() && other.position < position)))
            *this = other;
    }

    StrongestRay strongest;
    /// The beam's place among the traced beams in the high half, the ray's in its beam in the low.
    std::uint64_t position = 0;
};

/// Read once, on one thread: reading a point's centre may bring its cached values up to date.
std::vector<StrongestAt> StartComparing(const std::vector<TestPoint*>& points) {
    std::vector<StrongestAt> strongest;
    strongest.reserve(points.size());
    for (const TestPoint* point : points)
        strongest.push_back({point->StartComparing()});
    return strongest;
}

/// What Ray::OpticsOfVolume finds, looked up once for a run of rays in the same volume. Nothing changes a volume or
/// its optics while the rays are compared, so what it found for a volume holds for the rest of the run.
class CatchOptics {
public:
    const VolumeOptics* operator()(int volumeId) {
        if (!m_known || volumeId != m_volumeId) {
            m_known = true;
            m_volumeId = volumeId;
            m_optics = Ray::OpticsOfVolume(volumeId);
        }
        return m_optics;
    }

private:
    bool m_known = false;
    int m_volumeId = 0;
    const VolumeOptics* m_optics = nullptr;
};

/// Offers the rays of the beams with the ids from `first` to `end`, in their order, to the strongest of every point
/// that catches them.
// The walk through the grid, the tests of the spheres and the comparison are all inlined, however many they are, so
// that the compiler keeps the ray and the grid in registers across them rather than reloading them around calls.
BUILT_FOR_EACH_KIND [[gnu::flatten]] void OfferRays(const TestPointTask& task, std::span<const int> ids,
                                                    std::size_t first, std::size_t end,
                                                    std::vector<StrongestAt>& strongest) {
    CatchOptics opticsOf;
    // Held apart from the vectors, which the compiler would otherwise read again after every write to a ray.
    StrongestAt* const strongestOf = strongest.data();
    for (std::size_t place = first; place < end; ++place) {
        const BeamQUICK* beam = GETBEAM(ids[place]);
        if (!beam)
            continue;
        if (task.stopFlag.Get())
            return;
        const std::span<Ray* const> rays = *beam->GetRaysVecp();
        for (std::size_t number = 0; number < rays.size(); ++number) {
            Ray& ray = *rays[number];
            bool fetched = false;
            CatchRay(task.grid, *beam, ray, [&](std::size_t point, double squaredDistance) {
                StrongestAt& found = strongestOf[point];
                found.strongest.OfferCaught(ray, squaredDistance, fetched, opticsOf);
                if (found.strongest.Found() == &ray)
                    found.position = std::uint64_t{place} << 32 | number;
            });
        }
    }
}

/// Compares each ray while it is at hand, and needs no memory for the catches however large the test points are.
/// On a pool, the threads take runs of beams in their order as they become free, each thread comparing its own rays
/// for every point, and the finds are merged by power and then by the order of the rays: so the outcome is that of
/// one thread to the last bit, whichever thread took which beams.
void CatchStrongest(const TestPointTask& task, std::span<const int> ids, const std::vector<TestPoint*>& points,
                    WorkerPool* pool) {
    std::vector<StrongestAt> first = StartComparing(points);
    if (!pool) {
        OfferRays(task, ids, 0, ids.size(), first);
        for (std::size_t point = 0; point < points.size(); ++point) {
            if (Ray* ray = first[point].strongest.Found())
                points[point]->AddRay(ray);
        }
        return;
    }

    // A ray asks its volume for the path-loss model, which each volume reads from its parameters once.
    for (const auto& [id, volume] : Volume::volumeMap())
        volume->Optics();
    // The beams that a thread takes at a time: small enough that the threads end together, large enough that taking
    // them costs nothing.
    constexpr std::size_t runBeams = 32;
    const std::size_t runCount = (ids.size() + runBeams - 1) / runBeams;
    std::atomic<std::size_t> nextRun = 0;
    const auto threadCount = static_cast<std::size_t>(pool->Size());
    std::vector<CacheLineApart<std::vector<StrongestAt>>> byThread(threadCount);
    pool->ForEachThread(threadCount, [&](std::size_t, std::size_t, std::size_t thread) {
        std::vector<StrongestAt>& strongest = byThread[thread].value = first;
        for (std::size_t run = nextRun++; run < runCount; run = nextRun++) {
            const std::size_t begin = run * runBeams;
            OfferRays(task, ids, begin, std::min(begin + runBeams, ids.size()), strongest);
        }
    });
    // Each point's finds are merged, and its ray added, on the thread that takes the point.
    pool->ForShares(points.size(), threadCount, [&](std::size_t begin, std::size_t end, std::size_t) {
        for (std::size_t point = begin; point < end; ++point) {
            StrongestAt& merged = byThread.front().value[point];
            for (std::size_t thread = 1; thread < threadCount; ++thread)
                merged.Merge(byThread[thread].value[point]);
            if (Ray* ray = merged.strongest.Found())
                points[point]->AddRay(ray);
        }
    });
}

} // namespace

bool SimEvaluation::UpdateTestPoints() {
    const std::vector<TestPoint*>& points = TestPoint::testPointList();
    for (TestPoint* point : points)
        point->ClearRays();
    if (!resultsDoc)
        return false;

    const CatchGrid grid = CatchGrid::Of(points, &TestPoint::GetRayCatchSize);
    WorkerPool* pool = WorkerPool::Current();
    if (pool && pool->Size() < 2)
        pool = nullptr;
    if (m_powersOnly) {
        CatchStrongest({{}, grid, stopFlag}, TracedBeamIds(*resultsDoc), points, pool);
    } else {
        const std::vector<BeamQUICK*> beams = TracedBeams(*resultsDoc);
        const TestPointTask task = {beams, grid, stopFlag};
        if (m_parallel && pool)
            CatchShared(task, points, *pool);
        else
            RaysToTestPoints(task, [&points](std::size_t point, Ray* ray) { points[point]->AddRay(ray); });
    }

    for (TestPoint* point : points) {
        if (stopFlag.Get())
            break;
        point->tracebackRaySuccess();
    }
    return true;
}
