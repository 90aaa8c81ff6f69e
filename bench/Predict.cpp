#include "engine/base/CacheLineApart.h"
#include "engine/base/WorkerPool.h"
#include "engine/evaluation/SimEvaluation.h"
#include "engine/propagation/BeamQUICK.h"
#include "engine/propagation/EMRadiation.h"
#include "engine/scene/OpticElement.h"
#include "engine/structures/SimulationResources.h"
#include "engine/surfaces/Interface.h"
#include "engine/surfaces/TriangleTree.h"
#include "engine/surfaces/Volume.h"
#include "protocol/LibClient.h"
#include "protocol/PlainXml.h"
#include "server/LibServer.h"
#include "server/SystemScene.h"
#include "tests/support/RunningServer.h"
#include "tests/support/SampleSystems.h"

#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>

#include <cmath>
#include <future>
#include <map>
#include <memory>
#include <thread>

using Clock = std::chrono::steady_clock;

namespace {

/// A new server, as the planner starts one for each radio, with a client that waits for one outcome.
class Session {
public:
    /// With no thread count the server takes every core.
    explicit Session(std::vector<std::string> arguments = {}) : server(WithQuietLog(std::move(arguments))) {
        // The first attempts to connect come too early.
        Log::setLevel(OUTPUT_NONE);
        client.AddReceiveMesageCallback([this](ClientServerMessage& message) {
            if (message.TestMsg(MSG_RESULTSYSTEM) || message.TestMsg(MSG_UPDATEFAILED))
                m_outcome.set_value(message.Code());
        });
        server.Await([this](int port) { return client.ConnectToServer(port); });
    }

    eMsg AwaitOutcome() {
        std::future<eMsg> outcome = m_outcome.get_future();
        return outcome.wait_for(std::chrono::minutes(2)) == std::future_status::ready ? outcome.get() : MSG_NONE;
    }

private:
    static std::vector<std::string> WithQuietLog(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "-o0");
        return arguments;
    }

    std::promise<eMsg> m_outcome;

public:
    RunningServer server;
    LibClient client;
};

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// From sending the system to a new server to holding the result; and the server's peak memory, with what it prepared
/// ahead and, from a second server that prepares nothing, without it: what the run itself needs.
void Predict(benchmark::State& state) {
    const auto system = [&] {
        return OfficeFloor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                           static_cast<double>(state.range(2)));
    };
    for (auto _ : state) {
        Session session;
        SystemPtr sent = system();
        const Clock::time_point start = Clock::now();
        session.client.SendSystem(sent.release());
        if (session.AwaitOutcome() != MSG_RESULTSYSTEM)
            state.SkipWithError("no result");
        state.SetIterationTime(SecondsSince(start));
        state.counters["serverMb"] = session.server.PeakMb();
    }
    Session unprepared({"-m0"});
    unprepared.client.SendSystem(system().release());
    if (unprepared.AwaitOutcome() != MSG_RESULTSYSTEM)
        state.SkipWithError("no result without prepared memory");
    state.counters["runMb"] = unprepared.server.PeakMb();
}

/// From asking a long run to stop, so many milliseconds after sending it, to hearing that it has.
void PredictStop(benchmark::State& state) {
    for (auto _ : state) {
        Session session;
        SystemPtr system = OfficeFloor(10, 6, static_cast<double>(state.range(0)) / 10);
        system->traceLimit = 40;
        session.client.SendSystem(system.release());
        std::this_thread::sleep_for(std::chrono::milliseconds(state.range(1)));
        const Clock::time_point start = Clock::now();
        session.client.StopProcessing();
        if (session.AwaitOutcome() != MSG_UPDATEFAILED)
            state.SkipWithError("the run ended before it was stopped");
        state.SetIterationTime(SecondsSince(start));
    }
}

/// The segments that a server traces for a system, and the triangles that they meet, found by running the same
/// calculation in this process: a segment is traced unless it is past the trace limit.
struct Casting {
    std::vector<float> corners;      ///< x, y and z of each corner of each triangle
    std::vector<Triangle> triangles; ///< The same, as the tracer holds them.
    std::vector<Vec3> origins;
    std::vector<Vec3> directions;
    std::vector<double> lengths; ///< Where the tracer ended each segment.
    int analyticSurfaces = 0;    ///< Interfaces without triangles, which the yardstick does not see.
};

Casting Traced(SystemPtr system) {
    Casting casting;
    {
        SimEvaluation driver;
        OpticElement* network = driver.startNewSystem(PV_TYPE_BUILDING);
        BuildScene(*system, *network);
        driver.SetPowersOnly(true);
        driver.UpdateReq(EVALREQ_RAYTRACING, true);
        driver.UpdateReq(EVALREQ_TESTPOINTS, true);
        if (!driver.UpdateStart(false, false) || driver.GetOutcome() != CalculationOutcome::Complete)
            throw std::runtime_error("the calculation failed");
        for (const EMRadiation* radiation : driver.GetEvaluatedData()->emRadiations) {
            for (const int id : radiation->beamIds) {
                for (const Ray* ray : *GETBEAM(id)->GetRaysVecp()) {
                    if (ray->TraceAgePastLimit())
                        continue;
                    casting.origins.push_back(ray->origin);
                    casting.directions.push_back(ray->direction);
                    casting.lengths.push_back(ray->length);
                }
            }
        }
        for (Interface* interface : Interface::interfaceList()) {
            if (interface->hitTestOff)
                continue;
            if (!interface->PrepareMesh()) {
                ++casting.analyticSurfaces;
                continue;
            }
            for (const MeshGroup& group : interface->meshGroups) {
                for (const MeshElement& element : group.Elements()) {
                    if (element.repeatsFace || element.IsDegenerate())
                        continue;
                    casting.triangles.push_back(element);
                    for (const Vec3& corner : {element.getPoint1(), element.getPoint2(), element.getPoint3()}) {
                        for (const double value : {corner.x, corner.y, corner.z})
                            casting.corners.push_back(static_cast<float>(value));
                    }
                }
            }
        }
    }
    // What the server's engine interface clears between systems.
    while (!Volume::volumeMap().empty())
        delete Volume::volumeMap().begin()->second;
    SimObject::resources().defaultVolumeId = SimulationResources::noVolume;
    while (!EMRadiation::radMap().empty())
        delete EMRadiation::radMap().begin()->second;
    return casting;
}

/// The number of runs that each side is timed over, and its mean taken.
constexpr int timedRuns = 10;

/// How near the yardstick's end of a segment must be to the tracer's for the two to agree.
constexpr double agreeingWithin = 1e-3;

/// The bare cost of casting on so many threads, as the server's run is timed: the mean over `timedRuns` runs, each
/// building the yardstick's tree of the triangles and then casting all the segments, as the server builds its tree
/// in every run; and the share of segments that the yardstick ends where the tracer did, to a millimetre.
struct CastingCost {
    double seconds = 0;
    double agreeing = 0;
};

CastingCost Cast(const Casting& casting, int threads) {
    RTCDevice device = rtcNewDevice(("threads=" + std::to_string(threads)).c_str());
    // The server's threads are started before its system comes, so the pool's are too.
    WorkerPool pool(threads);
    const std::size_t cornerCount = casting.corners.size() / 3;
    const std::size_t segmentCount = casting.origins.size();
    std::vector<unsigned char> agrees(segmentCount);
    CastingCost cost;
    for (int run = 0; run < timedRuns; ++run) {
        const Clock::time_point start = Clock::now();
        RTCScene scene = rtcNewScene(device);
        RTCGeometry mesh = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
        auto* corners = static_cast<float*>(rtcSetNewGeometryBuffer(mesh, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                                                    3 * sizeof(float), cornerCount));
        std::ranges::copy(casting.corners, corners);
        auto* triangles = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
            mesh, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), cornerCount / 3));
        for (unsigned corner = 0; corner < cornerCount; ++corner)
            triangles[corner] = corner;
        rtcCommitGeometry(mesh);
        rtcAttachGeometry(scene, mesh);
        rtcReleaseGeometry(mesh);
        rtcCommitScene(scene);
        pool.ForShares(segmentCount, pool.SharesForUnevenItems(), [&](std::size_t first, std::size_t end, std::size_t) {
            RTCIntersectContext context;
            rtcInitIntersectContext(&context);
            for (std::size_t segment = first; segment < end; ++segment) {
                const Vec3& origin = casting.origins[segment];
                const Vec3& direction = casting.directions[segment];
                RTCRayHit hit{};
                hit.ray = {static_cast<float>(origin.x),
                           static_cast<float>(origin.y),
                           static_cast<float>(origin.z),
                           1e-4F,
                           static_cast<float>(direction.x),
                           static_cast<float>(direction.y),
                           static_cast<float>(direction.z),
                           0,
                           HUGE_VALF,
                           ~0U,
                           0,
                           0};
                hit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
                rtcIntersect1(scene, &context, &hit);
                agrees[segment] = std::abs(hit.ray.tfar - casting.lengths[segment]) < agreeingWithin;
            }
        });
        rtcReleaseScene(scene);
        cost.seconds += SecondsSince(start);
    }
    cost.seconds /= timedRuns;
    cost.agreeing = static_cast<double>(std::ranges::count(agrees, 1)) / static_cast<double>(segmentCount);
    rtcReleaseDevice(device);
    return cost;
}

/// The tracer's own nearest-hit search over the same segments and triangles as the yardstick, timed the same way: the
/// mean of `timedRuns` runs, each building its tree, on a pool of so many threads. Only the search, so that it can be
/// held against the yardstick apart from the rest of a prediction.
void SearchVsCasting(benchmark::State& state) {
    static std::map<std::array<std::int64_t, 3>, Casting> castings;
    Casting& casting = castings[{state.range(0), state.range(1), state.range(2)}];
    if (casting.origins.empty())
        casting = Traced(OfficeFloor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                     static_cast<double>(state.range(2))));
    const int threads = static_cast<int>(state.range(3));
    const CastingCost cost = Cast(casting, threads);
    WorkerPool pool(threads);
    const std::size_t shareCount = pool.SharesForUnevenItems();
    const std::size_t segmentCount = casting.origins.size();
    std::vector<CacheLineApart<std::vector<TriangleTree::Hit>>> candidates(shareCount);
    std::vector<unsigned char> agrees(segmentCount);
    // The room for near ties that the tracer asks for.
    constexpr double window = 1000 * surfaceEpsilon;
    double seconds = 0;
    for (auto _ : state) {
        double runs = 0;
        for (int run = 0; run < timedRuns; ++run) {
            const Clock::time_point start = Clock::now();
            const TriangleTree tree(casting.triangles);
            pool.ForShares(segmentCount, shareCount, [&](std::size_t first, std::size_t end, std::size_t share) {
                std::vector<TriangleTree::Hit>& hits = candidates[share].value;
                for (std::size_t segment = first; segment < end; ++segment) {
                    tree.NearestHits(casting.origins[segment], casting.directions[segment], window, hits);
                    double nearest = HUGE_VAL;
                    for (const TriangleTree::Hit& hit : hits)
                        nearest = std::min(nearest, hit.distance);
                    agrees[segment] = std::abs(nearest - casting.lengths[segment]) < agreeingWithin;
                }
            });
            runs += SecondsSince(start);
        }
        state.SetIterationTime(runs / timedRuns);
        seconds += runs / timedRuns;
    }
    const double mean = seconds / static_cast<double>(state.iterations());
    state.counters["segments"] = static_cast<double>(segmentCount);
    state.counters["agreeing"] = static_cast<double>(std::ranges::count(agrees, 1)) / static_cast<double>(segmentCount);
    state.counters["castingMs"] = cost.seconds * 1e3;
    state.counters["timesCasting"] = mean / cost.seconds;
}

/// A prediction by a new server on so many threads, against casting the same segments through the same triangles on
/// as many threads, and on one.
void PredictVsCasting(benchmark::State& state) {
    const auto system = [&] {
        return OfficeFloor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                           static_cast<double>(state.range(2)));
    };
    const int threads = static_cast<int>(state.range(3));
    struct Yardstick {
        Casting casting;
        std::map<int, CastingCost> costs; ///< By the number of threads.
    };
    static std::map<std::array<std::int64_t, 3>, Yardstick> yardsticks;
    Yardstick& yardstick = yardsticks[{state.range(0), state.range(1), state.range(2)}];
    const Casting& casting = yardstick.casting;
    if (casting.origins.empty())
        yardstick.casting = Traced(system());
    for (const int casters : {1, threads}) {
        if (!yardstick.costs.contains(casters))
            yardstick.costs[casters] = Cast(casting, casters);
    }
    const CastingCost& cost = yardstick.costs[threads];
    const CastingCost& oneThreadCost = yardstick.costs[1];

    double seconds = 0;
    for (auto _ : state) {
        Session session({"-t" + std::to_string(threads)});
        SystemPtr sent = system();
        const Clock::time_point start = Clock::now();
        session.client.SendSystem(sent.release());
        if (session.AwaitOutcome() != MSG_RESULTSYSTEM)
            state.SkipWithError("no result");
        const double iteration = SecondsSince(start);
        seconds += iteration;
        state.SetIterationTime(iteration);
        state.counters["serverMb"] = session.server.PeakMb();
    }
    const double mean = seconds / static_cast<double>(state.iterations());
    state.counters["segments"] = static_cast<double>(casting.origins.size());
    state.counters["triangles"] = static_cast<double>(casting.corners.size() / 9);
    state.counters["untriangled"] = casting.analyticSurfaces;
    state.counters["agreeing"] = cost.agreeing;
    state.counters["castingMs"] = cost.seconds * 1e3;
    state.counters["timesCasting"] = mean / cost.seconds;
    state.counters["castingOneThreadMs"] = oneThreadCost.seconds * 1e3;
    state.counters["timesCastingOnOneThread"] = mean / oneThreadCost.seconds;
}

/// The message that carries the outcome of an office of so many rooms.
std::unique_ptr<ClientServerMessage> Outcome(int columns, int rows) {
    SystemPtr system = OfficeFloor(columns, rows, 6);
    // The powers as a calculation leaves them, no two alike.
    int index = 0;
    for (e_SamplePoint_* sample = system->samplePoints; sample; sample = sample->next, ++index) {
        sample->receivedPower_dBW = -80.0 + std::sqrt(2.0) * index / 7;
        sample->receivedPower_dBm = sample->receivedPower_dBW + 30;
        sample->simElementID = 40 * index + 17;
    }
    auto message = std::make_unique<ClientServerMessage>(MSGTYPE_CONTROL, MSG_RESULTSYSTEM);
    message->SetMsg(system.release());
    return message;
}

/// Writing the outcome of an office of so many rooms, alone and with a crew of the pool that the server keeps for its
/// calculations, of as many threads in all.
void WriteOutcome(benchmark::State& state) {
    const std::unique_ptr<ClientServerMessage> message =
        Outcome(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const int threads = static_cast<int>(state.range(2));
    WorkerPool::Keep(std::make_unique<WorkerPool>(threads));
    const PrintingCrew crew = CalculationCrew(threads);
    std::size_t bytes = 0;
    for (auto _ : state) {
        // As in a server, where the threads have gone to sleep since the calculation ended.
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        state.ResumeTiming();
        std::string text;
        message->ToString(text, threads > 1 ? &crew : nullptr);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

/// Reading the outcome of an office of so many rooms into its records, as the client reads the text that arrived.
void ReadOutcome(benchmark::State& state) {
    std::string text;
    Outcome(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))->ToString(text);
    for (auto _ : state) {
        // A frame arrives with room for what the reader appends.
        state.PauseTiming();
        std::string arrived;
        arrived.reserve(text.size() + PlainAttribute::namePadding);
        arrived = text;
        auto read = std::make_unique<ClientServerMessage>();
        state.ResumeTiming();
        read->FromString(std::move(arrived));
        benchmark::DoNotOptimize(read.get());
        state.PauseTiming();
        read.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}

// 32 x 20 rooms have 1,332 walls.
BENCHMARK(Predict)
    ->ArgNames({"columns", "rows", "gap"})
    ->Args({10, 6, 6})
    ->Args({10, 6, 3})
    ->Args({32, 20, 6})
    ->Args({32, 20, 3})
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
// 250 x 200 rooms have 100,450 walls.
BENCHMARK(Predict)
    ->ArgNames({"columns", "rows", "gap"})
    ->Args({250, 200, 6})
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(WriteOutcome)
    ->ArgNames({"columns", "rows", "threads"})
    ->ArgsProduct({{10}, {6}, {1, 8}})
    ->ArgsProduct({{32}, {20}, {1, 8}})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadOutcome)->ArgNames({"columns", "rows"})->Args({10, 6})->Args({32, 20})->Unit(benchmark::kMicrosecond);
BENCHMARK(PredictVsCasting)
    ->ArgNames({"columns", "rows", "gap", "threads"})
    ->ArgsProduct({{10}, {6}, {6, 3}, {1, 8}})
    ->ArgsProduct({{32}, {20}, {6, 3}, {1, 8}})
    ->UseManualTime()
    ->Iterations(timedRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SearchVsCasting)
    ->ArgNames({"columns", "rows", "gap", "threads"})
    ->ArgsProduct({{10}, {6}, {6, 3}, {1, 8}})
    ->ArgsProduct({{32}, {20}, {3}, {1, 8}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PredictStop)
    ->ArgNames({"gapTenths", "afterMs"})
    ->ArgsProduct({{30, 5}, {20, 100, 400}})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace
