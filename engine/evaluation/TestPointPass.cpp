// Giving each test point the traced rays that pass near it.

#include "engine/evaluation/SimEvaluation.h"

#include "engine/base/WorkerPool.h"
#include "engine/evaluation/CatchGrid.h"
#include "engine/propagation/BeamQUICK.h"
#include "engine/propagation/EMRadiation.h"
#include "engine/propagation/TestPoint.h"
#include "engine/surfaces/Volume.h"

#include <algorithm>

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

/// Offers the ray to the strongest of every point that catches it. The points ahead of the ray and the distances to
/// them are those that the catch found, and the ray fetches its volume's optics once for all of them.
void OfferToCatchers(const CatchGrid& grid, const BeamQUICK& beam, Ray& ray, std::vector<StrongestRay>& strongest) {
    bool fetched = false;
    CatchRay(grid, beam, ray, [&](std::size_t point, double squaredDistance) {
        strongest[point].OfferCaught(ray, squaredDistance, fetched);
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

/// Compares each ray while it is at hand, and needs no memory for the catches however large the test points are.
void CatchStrongest(const TestPointTask& task, const std::vector<TestPoint*>& points) {
    std::vector<StrongestRay> strongest;
    for (const TestPoint* point : points)
        strongest.push_back(point->StartComparing());
    EachRay(task, [&](const BeamQUICK& beam, Ray& ray) { OfferToCatchers(task.grid, beam, ray, strongest); });
    for (std::size_t point = 0; point < points.size(); ++point) {
        if (Ray* ray = strongest[point].Found())
            points[point]->AddRay(ray);
    }
}

/// CatchStrongest on all the pool's threads. The rays are cut into as many stretches as there are threads, each
/// stretch is compared for every point, and the stretches' finds are merged in the order of the rays, so the outcome
/// is that of one thread to the last bit.
void CatchStrongestShared(const TestPointTask& task, const std::vector<TestPoint*>& points, WorkerPool& pool) {
    // The rays are counted through the beams rather than listed: a list of them all came on top of the run's peak.
    // raysBefore[beam] is the number of rays in the beams before it.
    std::vector<std::size_t> raysBefore;
    raysBefore.reserve(task.beams.size() + 1);
    raysBefore.push_back(0);
    for (const BeamQUICK* beam : task.beams)
        raysBefore.push_back(raysBefore.back() + beam->GetRaysVecp()->size());
    // A ray asks its volume for the path-loss model, which each volume reads from its parameters once.
    for (const auto& [id, volume] : Volume::volumeMap())
        volume->Optics();

    std::vector<StrongestRay> first;
    for (const TestPoint* point : points)
        first.push_back(point->StartComparing());
    std::vector<std::vector<StrongestRay>> byShare(static_cast<std::size_t>(pool.Size()), first);
    pool.ForShares(raysBefore.back(), byShare.size(), [&](std::size_t begin, std::size_t end, std::size_t share) {
        std::vector<StrongestRay>& strongest = byShare[share];
        // The beam that holds the ray at `begin`: the last one with no more rays before it than that.
        auto beam = static_cast<std::size_t>(std::ranges::upper_bound(raysBefore, begin) - raysBefore.begin()) - 1;
        for (std::size_t position = begin; position < end && !task.stopFlag.Get(); ++position) {
            while (position >= raysBefore[beam + 1])
                ++beam;
            Ray* ray = (*task.beams[beam]->GetRaysVecp())[position - raysBefore[beam]];
            OfferToCatchers(task.grid, *task.beams[beam], *ray, strongest);
        }
    });
    for (std::size_t point = 0; point < points.size(); ++point) {
        StrongestRay& merged = byShare.front()[point];
        for (std::size_t share = 1; share < byShare.size(); ++share)
            merged.Merge(byShare[share][point]);
        if (Ray* ray = merged.Found())
            points[point]->AddRay(ray);
    }
}

} // namespace

bool SimEvaluation::UpdateTestPoints() {
    const std::vector<TestPoint*>& points = TestPoint::testPointList();
    for (TestPoint* point : points)
        point->ClearRays();
    if (!resultsDoc)
        return false;

    const CatchGrid grid = CatchGrid::Of(points, &TestPoint::GetRayCatchSize);
    const std::vector<BeamQUICK*> beams = TracedBeams(*resultsDoc);
    const TestPointTask task = {beams, grid, stopFlag};
    WorkerPool* pool = WorkerPool::Current();
    if (m_powersOnly && pool && pool->Size() > 1)
        CatchStrongestShared(task, points, *pool);
    else if (m_powersOnly)
        CatchStrongest(task, points);
    else if (m_parallel && pool && pool->Size() > 1)
        CatchShared(task, points, *pool);
    else
        RaysToTestPoints(task, [&points](std::size_t point, Ray* ray) { points[point]->AddRay(ray); });

    for (TestPoint* point : points) {
        if (stopFlag.Get())
            break;
        point->tracebackRaySuccess();
    }
    return true;
}
