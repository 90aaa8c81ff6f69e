// Giving each test point the traced rays that pass near it.

#include "engine/evaluation/SimEvaluation.h"

#include "engine/base/CacheLineApart.h"
#include "engine/base/ProcessorKinds.h"
#include "engine/base/WorkerPool.h"
#include "engine/evaluation/CatchBars.h"
#include "engine/evaluation/CatchGrid.h"
#include "engine/evaluation/StrongestCatch.h"
#include "engine/propagation/BeamPrefetch.h"
#include "engine/propagation/BeamQUICK.h"
#include "engine/propagation/EMRadiation.h"
#include "engine/propagation/TestPoint.h"
#include "engine/surfaces/Volume.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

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

/// What a ray holds of its catch before it is offered to the points, or when no point can catch it.
void ClearCatch(Ray& ray) {
    ray.setRaySuccess(false);
    ray.successDist = -1;
}

/// Calls `caught(number of the point, squared distance from the ray's origin to it)` for each point that catches the
/// ray.
template <class Caught>
void CatchRay(const CatchGrid& grid, const BeamQUICK& beam, Ray& ray, Caught caught) {
    ClearCatch(ray);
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

/// The most power in dBW, before a point's gain, that any ray of a beam can bring to a point that catches it; none
/// where that is not simply bounded. Keeps the bounds of the path gain from one beam to the next, which mostly share
/// them.
class MostPowerOfBeam {
public:
    std::optional<double> operator()(std::span<Ray* const> rays, CatchOptics& opticsOf) {
        if (rays.empty())
            return std::nullopt;
        const Ray& first = *rays.front();
        const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
        double mostStartDb = -HUGE_VAL;
        double leastPathM = HUGE_VAL;
        for (const Ray* ray : rays) {
            // Behind a knife edge a ray may lose less than nothing, so a diffracted ray's power has no such bound.
            if (ray->isDiffractSource || ray->volumeId != first.volumeId ||
                ray->propagationModel != first.propagationModel ||
                bits(ray->pathLossExponent) != bits(first.pathLossExponent) ||
                bits(ray->wavelength) != bits(first.wavelength))
                return std::nullopt;
            const double startDb = ray->sourcePowerDB + ray->powerLossDB;
            if (std::isnan(startDb) || std::isnan(ray->startPhaseDist))
                return std::nullopt;
            mostStartDb = std::max(mostStartDb, startDb);
            leastPathM = std::min(leastPathM, ray->startPhaseDist);
        }

        // What each ray takes from its volume before its power is compared.
        const VolumeOptics* optics = opticsOf(first.volumeId);
        const double index = optics ? optics->refractiveIndex : 1;
        const eParamValue model =
            optics ? optics->propagationModel.value_or(first.propagationModel) : first.propagationModel;
        const double exponent =
            optics ? optics->pathLossExponent.value_or(first.pathLossExponent) : first.pathLossExponent;
        // A point at a distance d of a ray's origin lies start + d x index along its path, which is no shorter than
        // the start with an index of at least 0.
        if (!(index >= 0))
            return std::nullopt;
        if (!m_bounds || !m_bounds->AreFor(model, exponent, first.wavelength)) {
            m_bounds.emplace(model, exponent, first.wavelength);
            m_falls = PathGainFallsWithDistance(model, exponent);
        }
        // Where the gain falls with distance, so do the upper bounds, which rest on the binary exponent of the
        // distance or of the amplitude: the upper bound at the shortest path holds the gain as computed at any
        // longer one. (The models whose gain falls have no breakpoint before infinity.)
        const std::optional<GainBoundsDb> gain = m_falls ? m_bounds->At(leastPathM) : std::nullopt;
        if (!gain)
            return std::nullopt;
        // A ray's power before the gain is start + path gain, and a sum never falls as an operand grows.
        return mostStartDb + gain->high;
    }

private:
    std::optional<PathGainBounds> m_bounds;
    bool m_falls = false;
};

/// What one thread has found.
struct Finds {
    explicit Finds(std::vector<StrongestAt> start, const CatchGrid& grid) : strongest(std::move(start)), bars(grid) {}

    std::vector<StrongestAt> strongest;
    /// Each point's StrongestRay::Bar.
    CatchBars bars;
    StrongestCatchCounts counts;
};

/// Offers the rays of the beams with the ids from `first` to `end`, in their order, to the strongest of every point
/// that catches them.
// The walk through the grid, the tests of the spheres and the comparison are all inlined, however many they are, so
// that the compiler keeps the ray and the grid in registers across them rather than reloading them around calls.
BUILT_FOR_EACH_KIND [[gnu::flatten]] void OfferRays(const TestPointTask& task, std::span<const int> ids,
                                                    std::size_t first, std::size_t end, Finds& finds) {
    CatchOptics opticsOf;
    MostPowerOfBeam mostPowerOf;
    // Held apart from the vectors, which the compiler would otherwise read again after every write to a ray.
    StrongestAt* const strongestOf = finds.strongest.data();
    // Each beam is looked up once, three places ahead, and held until its turn. Nothing makes or deletes beams while
    // their rays are offered.
    const auto beamAt = [&](std::size_t place) -> const BeamQUICK* {
        return place < end ? GETBEAM(ids[place]) : nullptr;
    };
    std::array<const BeamQUICK*, 3> ahead = {beamAt(first), beamAt(first + 1), beamAt(first + 2)};
    for (std::size_t place = first; place < end; ++place) {
        const BeamQUICK* const beam = ahead[0];
        ahead = {ahead[1], ahead[2], beamAt(place + 3)};
        // The beams and their rays lie all over memory, many in other processors' caches: the next ones are asked
        // for while this one is compared.
        PrefetchBeams(ahead[0], ahead[1], ahead[2]);
        if (!beam)
            continue;
        if (task.stopFlag.Get())
            return;
        ++finds.counts.beams;
        const std::span<Ray* const> rays = *beam->GetRaysVecp();
        // A point catches a ray only within the beam's box widened by its radius. Where no point there could take
        // any ray of the beam, the rays are not walked, and every point keeps what it had, as it would have.
        if (const std::optional<double> mostDbw = mostPowerOf(rays, opticsOf);
            mostDbw &&
            finds.bars.NoneBelow(task.grid.CellsNear(beam->minX, beam->maxX, beam->minY, beam->maxY), *mostDbw)) {
            for (Ray* ray : rays)
                ClearCatch(*ray);
            ++finds.counts.beamsPassedOver;
            continue;
        }
        for (std::size_t number = 0; number < rays.size(); ++number) {
            Ray& ray = *rays[number];
            bool fetched = false;
            CatchRay(task.grid, *beam, ray, [&](std::size_t point, double squaredDistance) {
                StrongestAt& found = strongestOf[point];
                found.strongest.OfferCaught(ray, squaredDistance, fetched, opticsOf);
                if (found.strongest.Found() == &ray) {
                    found.position = std::uint64_t{place} << 32 | number;
                    finds.bars.Raise(point, found.strongest.Bar());
                }
            });
        }
    }
}

} // namespace

/// Compares each ray while it is at hand, and needs no memory for the catches however large the test points are.
/// On a pool, the threads take runs of beams in their order as they become free, each thread comparing its own rays
/// for every point, and the finds are merged by power and then by the order of the rays: so the outcome is that of
/// one thread to the last bit, whichever thread took which beams.
std::vector<Ray*> CatchStrongest(const CatchGrid& grid, std::span<const int> ids, const std::vector<TestPoint*>& points,
                                 WorkerPool* pool, const SharedValue& stopFlag, StrongestCatchCounts* counts) {
    const TestPointTask task = {{}, grid, stopFlag};
    std::vector<Ray*> strongest(points.size(), nullptr);
    if (pool && pool->Size() < 2)
        pool = nullptr;
    if (!pool) {
        Finds finds(StartComparing(points), grid);
        OfferRays(task, ids, 0, ids.size(), finds);
        for (std::size_t point = 0; point < points.size(); ++point)
            strongest[point] = finds.strongest[point].strongest.Found();
        if (counts)
            *counts = finds.counts;
        return strongest;
    }

    // A ray asks its volume for the path-loss model, which each volume reads from its parameters once.
    for (const auto& [id, volume] : Volume::volumeMap())
        volume->Optics();
    // The beams that a thread takes at a time: small enough that the threads end together, large enough that taking
    // them costs nothing.
    constexpr std::size_t runBeams = 32;
    const std::size_t runCount = (ids.size() + runBeams - 1) / runBeams;
    const auto threadCount = static_cast<std::size_t>(pool->Size());
    std::vector<CacheLineApart<std::optional<Finds>>> byThread(threadCount);
    // The threads start the later beams from what all of them found in the earlier ones, which are what one thread
    // would have found there: so they pass over nearly as many beams as one thread would.
    Finds start(StartComparing(points), grid);
    // The first part, merged before the rest: large enough to raise most points' bars, small enough that the threads
    // wait little for the merge.
    constexpr std::size_t firstPartOfRuns = 8;
    std::size_t done = 0;
    if (counts)
        *counts = {};
    for (const std::size_t phaseEnd : {runCount / firstPartOfRuns, runCount}) {
        std::atomic<std::size_t> nextRun = done;
        pool->ForEachThread(threadCount, [&](std::size_t, std::size_t, std::size_t thread) {
            Finds& finds = byThread[thread].value.emplace(start);
            for (std::size_t run = nextRun++; run < phaseEnd; run = nextRun++) {
                const std::size_t begin = run * runBeams;
                OfferRays(task, ids, begin, std::min(begin + runBeams, ids.size()), finds);
            }
        });
        done = phaseEnd;
        // The finds are merged by power and then by the order of the rays.
        for (std::size_t point = 0; point < points.size(); ++point) {
            StrongestAt& merged = start.strongest[point];
            for (std::size_t thread = 0; thread < threadCount; ++thread)
                merged.Merge(byThread[thread].value->strongest[point]);
            start.bars.Raise(point, merged.strongest.Bar());
        }
        if (counts) {
            for (const auto& finds : byThread) {
                counts->beams += finds.value->counts.beams;
                counts->beamsPassedOver += finds.value->counts.beamsPassedOver;
            }
        }
    }
    for (std::size_t point = 0; point < points.size(); ++point)
        strongest[point] = start.strongest[point].strongest.Found();
    return strongest;
}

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
        const std::vector<Ray*> strongest = CatchStrongest(grid, TracedBeamIds(*resultsDoc), points, pool, stopFlag);
        for (std::size_t point = 0; point < points.size(); ++point) {
            if (strongest[point])
                points[point]->AddRay(strongest[point]);
        }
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
