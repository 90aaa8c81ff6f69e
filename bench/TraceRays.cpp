// The propagation of one source over a floor of rooms, from its first beam until no ray moves, and the clearing after.

#include "engine/base/HeapReserve.h"
#include "engine/base/WorkerPool.h"
#include "engine/surfaces/Scene_test.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double roomSide = 5;
constexpr double floorHeight = 3;
/// As many as a source sends at a ray gap of 3 degrees.
constexpr int rayCount = 4557;

void BuildFloor(SurfaceScene& scene, int roomsAlongX, int roomsAlongY) {
    const auto corner = [](int x, int y) { return Vec3(x * roomSide, -y * roomSide, 0); };
    const auto addWall = [&](const Vec3& from, const Vec3& to) {
        SurfaceScene::MadeOf(scene.AddWall(from, to, 0, floorHeight), "Plasterboard (ITU)", 0.1);
    };
    const double span = 2 * roomSide * std::max(roomsAlongX, roomsAlongY);
    SurfaceScene::MadeOf(scene.AddPlate(PV_APERTURE_SQUARE, span, 0), "Floorboard (ITU)", 0.02);
    SurfaceScene::MadeOf(scene.AddPlate(PV_APERTURE_SQUARE, span, floorHeight), "Ceiling board (ITU)", 0.02);
    Interface& limit = scene.AddClosed(PV_SURFACE_CUBE, 1.1 * span);
    limit.reflectOn = limit.transmitOn = false;
    for (int x = 0; x <= roomsAlongX; ++x) {
        for (int y = 0; y <= roomsAlongY; ++y) {
            if (x < roomsAlongX)
                addWall(corner(x, y), corner(x + 1, y));
            if (y < roomsAlongY)
                addWall(corner(x, y), corner(x, y + 1));
        }
    }
    SurfaceScene::Set(*scene.air, PN_VOLPROPMDL, PV_PATHLOSS_ITU_INH_NLOS);
}

/// A spiral that covers the sphere evenly.
std::vector<Vec3> AllDirections() {
    const double goldenAngle = std::numbers::pi * (3 - std::sqrt(5.0));
    std::vector<Vec3> directions;
    for (int i = 0; i < rayCount; ++i) {
        const double z = 1 - (2.0 * i + 1) / rayCount;
        const double radius = std::sqrt(1 - z * z);
        directions.emplace_back(radius * std::cos(i * goldenAngle), radius * std::sin(i * goldenAngle), z);
    }
    return directions;
}

void TraceRays(benchmark::State& state) {
    const int roomsAlongX = static_cast<int>(state.range(0));
    const int roomsAlongY = static_cast<int>(state.range(1));
    ReserveHeapForCalculations();
    SurfaceScene scene;
    BuildFloor(scene, roomsAlongX, roomsAlongY);
    const Vec3 source = {roomsAlongX / 2 * roomSide + 1.7, -roomsAlongY / 2 * roomSide - 2.1, 2.5};
    const std::vector<Vec3> directions = AllDirections();
    WorkerPool pool(static_cast<int>(state.range(2)));
    const WorkerPool::Scope shared(&pool);

    double segments = 0;
    for (auto _ : state) {
        scene.Emit(source, directions);
        scene.Propagate();
        state.PauseTiming();
        segments = static_cast<double>(SurfaceScene::RaysIn(*scene.air).size());
        state.ResumeTiming();
        scene.Clear();
    }
    state.counters["walls"] = static_cast<double>(scene.interfaces.size() - 3);
    state.counters["segments"] = segments;
    state.counters["segments/s"] = {segments, benchmark::Counter::kIsIterationInvariantRate};
}

} // namespace

/// The last argument is the number of threads that search for the nearest hits.
BENCHMARK(TraceRays)
    ->Args({10, 6, 1})
    ->Args({33, 20, 1})
    ->Args({10, 6, 8})
    ->MinWarmUpTime(0.1)
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);
