// Letting radiation travel between volumes and interfaces until nothing moves.

#include "engine/evaluation/SimEvaluation.h"

#include "engine/base/CacheLineApart.h"
#include "engine/base/WorkerPool.h"
#include "engine/evaluation/CatchGrid.h"
#include "engine/geometry/Transformation.h"
#include "engine/propagation/EMRadiation.h"
#include "engine/propagation/EMSource.h"
#include "engine/propagation/SpentRays.h"
#include "engine/propagation/TestPoint.h"
#include "engine/surfaces/Interface.h"
#include "engine/surfaces/InterfaceIndex.h"
#include "engine/surfaces/Tolerances.h"
#include "engine/surfaces/Volume.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

/// The nearest interface straight below the point and the nearest straight above; of equally near ones, the oldest.
struct Nearest {
    Interface* below = nullptr;
    Interface* above = nullptr;
};

Nearest NearestBelowAndAbove(const CoordQUICK& point) {
    constexpr std::size_t fetchDistance = 4;
    constexpr std::size_t lineFetchDistance = 2;
    struct Probe {
        Interface*& nearest;
        double distance = 0;
    };
    Nearest found;
    // In the order of TestVerticalDistances.
    Probe probes[] = {{found.below}, {found.above}};
    const std::vector<Interface*>& interfaces = Interface::interfaceList();
    // The last interface whose settings were read here, from its parameters as they are now.
    const Interface* lastRead = nullptr;
    for (std::size_t i = 0; i < interfaces.size(); ++i) {
        Interface* const interface = interfaces[i];
        // The first probe of a run meets every interface just as the message thread built it, and makes its mesh:
        // fetched a few interfaces ahead, the 1,332 walls of a large floor took a fifth less time. Both directions
        // are tested while the interface is at hand, and a mesh is walked once for both.
        if (i + fetchDistance < interfaces.size())
            PrefetchForWriting<sizeof(Interface)>(interfaces[i + fetchDistance]);
        // A wall's mesh is made from its line, whose points lie apart from the wall: asked for once the wall itself
        // has come, and while the walls before it are made.
        if (i + lineFetchDistance < interfaces.size() && !interfaces[i + lineFetchDistance]->pointList.empty())
            __builtin_prefetch(interfaces[i + lineFetchDistance]->pointList.data());
        const std::lock_guard lock(*interface);
        // A wall most often inherits all that the wall before it does, and takes the settings read for that one.
        const bool unread = !interface->paramsUpToDate;
        if (unread && lastRead)
            interface->TakeSettingsOf(*lastRead);
        const std::array<double, 2> distances = interface->TestVerticalDistances(point);
        if (unread && interface->paramsUpToDate)
            lastRead = interface;
        for (std::size_t way = 0; way < distances.size(); ++way) {
            Probe& probe = probes[way];
            const double distance = distances[way];
            if (distance > surfaceEpsilon && (!probe.nearest || distance < probe.distance)) {
                probe.nearest = interface;
                probe.distance = distance;
            }
        }
    }
    return found;
}

/// Brings the settings of the interfaces up to date in shares on the pool. The first probe would read them one
/// interface after another, and most of a wall's reading is finding its inherited values, which the message thread
/// left in its own caches: threads that find them side by side wait less in all. Each interface reads the same values
/// in any share, and either way: by name, or from the one before it in the share where that has the very same. Alone,
/// the probe reads them as it comes to each interface, which then passes through the caches once.
void ReadInterfaceSettings(WorkerPool& pool) {
    const std::vector<Interface*>& interfaces = Interface::interfaceList();
    const auto read = [&interfaces](std::size_t first, std::size_t end, std::size_t) {
        const Interface* lastRead = nullptr;
        for (std::size_t i = first; i < end; ++i) {
            Interface* const interface = interfaces[i];
            const std::lock_guard lock(*interface);
            if (interface->paramsUpToDate)
                continue;
            if (!lastRead || !interface->TakeSettingsOf(*lastRead))
                interface->Settings();
            lastRead = interface;
        }
    };
    pool.ForShares(interfaces.size(), pool.SharesForReading(interfaces.size()), read);
}

/// A thick wall has no faces above and below that a probe could meet.
Volume* ThickWallAround(const CoordQUICK& point) {
    // In two dimensions everything lies level with the foot of the walls.
    const Vec3 raised = Vec3(point) + surfaceEpsilon * unitZ;
    for (const auto& [id, volume] : Volume::volumeMap()) {
        if (volume->TestParameterValue(PN_OBJSHAP, PV_OBJECT_SEGMENT_BLOCK) && volume->Contains(raised))
            return volume;
    }
    return nullptr;
}

/// The volume of the surface below the point that the surface above, if there is one, bounds too.
Volume* VolumeAround(const CoordQUICK& point, Volume* openSpace) {
    const auto [below, nearestAbove] = NearestBelowAndAbove(point);
    if (!below)
        return openSpace;
    const Interface* const above = nearestAbove ? nearestAbove : below;
    Volume* around = openSpace;
    for (Volume* side : {above->volume1, above->volume2}) {
        if (side && side != openSpace && (side == below->volume1 || side == below->volume2))
            around = side;
    }
    return around;
}

/// Has the test points read their centres and parameters, in shares on the pool. Within the placements hold each
/// point's centre is where the placing left it, so reading a point writes nothing but the point; one read otherwise
/// is left to the calling thread. Most of the reading is finding the values, which the message thread left in its
/// own caches: threads that find them side by side wait less in all.
void ReadTestPoints(WorkerPool& pool) {
    const std::vector<TestPoint*>& points = TestPoint::testPointList();
    const unsigned long hold = SimObject::PlacementsHeld::Current();
    const auto read = [&points, hold](std::size_t first, std::size_t end, std::size_t) {
        const SimObject::PlacementsHeld::Joined joined(hold);
        for (std::size_t i = first; i < end; ++i) {
            if (points[i]->ReadsOnlyItself())
                points[i]->GetCentre();
        }
    };
    pool.ForShares(points.size(), pool.SharesForReading(points.size()), read);
}

SpentRays::WantedAt NearTestPoints() {
    if (WorkerPool* const pool = WorkerPool::Current(); pool && pool->Size() > 1)
        ReadTestPoints(*pool);
    // Twice their length leaves room for rounding.
    const auto reach = [](TestPoint&) { return 2 * Ray::untracedLength; };
    return [grid = CatchGrid::Of(TestPoint::testPointList(), reach)](const VectorQUICK& origin) {
        return grid.Covers(origin);
    };
}

} // namespace

bool SimEvaluation::AssignSourcesToVolumes() {
    if (WorkerPool* const pool = WorkerPool::Current(); pool && pool->Size() > 1 && !EMSource::sourceList().empty())
        ReadInterfaceSettings(*pool);
    for (EMSource* source : EMSource::sourceList()) {
        const CoordQUICK position = source->GetGlobalTransformation()->TransformPoint({0, 0, 0});
        Volume* wall = ThickWallAround(position);
        source->SetVolume(wall ? wall : VolumeAround(position, Volume::Default()));
    }
    return true;
}

bool SimEvaluation::ClearEvaluated() {
    // The test points refer to the rays that are about to go.
    for (TestPoint* point : TestPoint::testPointList())
        point->ClearRays();
    // The beams that the interfaces collect only list rays that the records' beams own. Gone first, they leave no
    // list for each deleted ray to be struck off, which had taken a good part of clearing a run.
    for (SimulationDocument* document : documents) {
        for (SimulationData* scene : document->dataGroups)
            scene->ClearReceivedRadiation();
    }
    if (Volume* openSpace = Volume::Default())
        openSpace->ClearReceivedRadiation();
    for (SimulationDocument* document : documents)
        document->RemoveChildrenType("SimulationResults", true);
    radiations.clear();
    return true;
}

bool SimEvaluation::RunStage(const std::function<bool(SimulationData&)>& stage) {
    bool any = false;
    for (const SimulationDocument* document : documents) {
        for (SimulationData* scene : document->dataGroups) {
            if (stopFlag.Get())
                return any;
            any = stage(*scene) || any;
        }
    }
    return any;
}

bool SimEvaluation::UpdateRayTracing() {
    statusLog_p().ClearLog();
    errorLog_p().ClearLog();
    ClearEvaluated();
    if (!simDoc)
        return true;
    if (!resultsDoc)
        resultsDoc = simDoc;

    SpentRays::WantedAt nearTestPoints;
    {
        // The test points read their placements right after they are placed, and nothing moves in between.
        const PlacementsHeld placed;
        // The driver and its documents are not placed in space, so the update starts at the scenes.
        RunStage([](SimulationData& scene) { return scene.ApplyTransformation(true); });
        if (m_powersOnly)
            nearTestPoints = NearTestPoints();
    }
    AssignSourcesToVolumes();
    RunStage(&SimulationData::ResetDetection);
    // From the sources' rays on, the interfaces change only what they collect: their settings are read and their
    // meshes made as the radios' volumes are found, or else by the first catch-up of each index, placing having left
    // the meshes due; nothing in tracing writes either, or their switches and names.
    const InterfaceIndex::StepsHeld steps;
    TransmitSourcesToVolumes();
    const SpentRays spentRays(std::move(nearTestPoints));
    Propagate(Volume::Default());
    CollectRadiations();
    return true;
}

void SimEvaluation::TransmitSourcesToVolumes() {
    // About this many triangles take as long to put in a tree as a source's rays every 5 degrees take to make.
    constexpr std::size_t trianglesLikeRays = 1000;
    WorkerPool* const pool = WorkerPool::Current();
    std::vector<Volume*> due;
    std::size_t triangles = 0;
    if (pool && pool->Size() > 1) {
        for (EMSource* source : EMSource::sourceList()) {
            Volume* volume = source->GetVolume() ? source->GetVolume() : Volume::Default();
            if (volume && std::ranges::find(due, volume) == due.end() && volume->RefreshIndexAllButTree()) {
                due.push_back(volume);
                triangles += volume->MeshElementCount();
            }
        }
    }
    if (triangles < trianglesLikeRays) {
        RunStage(&SimulationData::TransmitSourceToVolume);
        return;
    }
    // The sources' volumes search first, and the threads have nothing else to do yet. In one round, the first share,
    // which this thread takes unless a woken thread comes sooner, lays out the first depths of each tree from the
    // meshes, while another makes the sources' rays, which touch no mesh and no index; the threads that come for the
    // parts below the first depths wait until they are laid out. This thread's caches hold the scene, and a thread
    // woken for the purpose works a good deal slower and may wait for a processor on a busy machine. Small trees are
    // built by the first search, as the time that the others could save is then less than a late thread can lose.
    std::vector<TriangleTree::Building> trees;
    trees.reserve(due.size());
    std::vector<std::pair<std::size_t, std::size_t>> parts; // the tree and the part
    enum class FirstDepths { Due, Laid, Failed };
    std::atomic<FirstDepths> firstDepths = FirstDepths::Due;
    // The shares are taken in their order, so the first is under way before any part waits for it.
    constexpr std::size_t layingOut = 0;
    constexpr std::size_t makingRays = 1;
    constexpr std::size_t firstPart = 2;
    const std::size_t jobs = firstPart + due.size() * TriangleTree::Building::mostParts;
    pool->ForShares(jobs, jobs, [&](std::size_t, std::size_t, std::size_t job) {
        if (job == makingRays) {
            RunStage(&SimulationData::TransmitSourceToVolume);
        } else if (job == layingOut) {
            // Told even when it fails, so that no part waits for ever.
            struct Tell {
                std::atomic<FirstDepths>& state;
                FirstDepths outcome = FirstDepths::Failed;
                ~Tell() {
                    state.store(outcome, std::memory_order_release);
                    state.notify_all();
                }
            } tell{firstDepths};
            for (Volume* volume : due) {
                const TriangleTree::Building& tree = trees.emplace_back(volume->StartIndexTree());
                for (std::size_t part = 0; part < tree.PartCount(); ++part)
                    parts.emplace_back(trees.size() - 1, part);
            }
            tell.outcome = FirstDepths::Laid;
        } else {
            firstDepths.wait(FirstDepths::Due, std::memory_order_acquire);
            const std::size_t part = job - firstPart;
            if (firstDepths.load(std::memory_order_acquire) == FirstDepths::Laid && part < parts.size())
                trees[parts[part].first].BuildPart(parts[part].second);
        }
    });
    // More parts than the shares had room for would be a tree of another shape; they are built here all the same.
    for (std::size_t part = jobs - firstPart; part < parts.size(); ++part)
        trees[parts[part].first].BuildPart(parts[part].second);
    for (std::size_t tree = 0; tree < trees.size(); ++tree)
        due[tree]->FinishIndexTree(trees[tree]);
}

void SimEvaluation::Propagate(Volume* openSpace) {
    WorkerPool* const pool = WorkerPool::Current();
    const bool onThreads = pool && pool->Size() > 1;
    std::vector<Interface*> interfaces;
    if (onThreads) {
        RunStage([&interfaces](SimulationData& scene) {
            scene.CollectInterfaces(interfaces);
            return false;
        });
    }
    for (bool moved = true; moved && !stopFlag.Get();) {
        moved = onThreads ? Interface::TransmitRadiation(interfaces, *pool)
                          : RunStage(&SimulationData::TransmitInterfaceToVolume);
        moved =
            RunStage([this](SimulationData& scene) { return scene.TransmitVolumeToInterface(&radiations); }) || moved;
        if (openSpace && !stopFlag.Get())
            moved = openSpace->TransmitRadiation(&radiations) || moved;
    }
}

void SimEvaluation::CollectRadiations() {
    SimulationResults* results = resultsDoc->resultGroups.emplace_back(resultsDoc->CreateChild<SimulationResults>());
    results->SetName("evaluated data");
    for (EMRadiation* radiation : std::exchange(radiations, {})) {
        results->AddChild(radiation);
        results->emRadiations.push_back(radiation);
    }

    Logging& log = statusLog_p();
    if (!log.IsEnabled())
        return;
    long rayCount = 0;
    for (EMRadiation* radiation : results->emRadiations) {
        log << "radp->GetBeamRaysCount() = " << radiation->GetBeamRaysCount() << "\n";
        rayCount += radiation->GetRayCount();
    }
    log << "rayCount = " << rayCount << "\n";
    log << "evalData->std::vector<EMRadiation*>::size() = " << results->emRadiations.size() << "\n";
}

/// After a failure, which is most likely a lack of memory: frees what the run has made.
void SimEvaluation::AbandonRadiations() {
    const std::vector<EMRadiation*> orphans = std::exchange(radiations, {});
    ClearEvaluated();
    for (EMRadiation* radiation : orphans)
        delete radiation;
}
