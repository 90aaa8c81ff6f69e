#include "engine/base/HeapReserve.h"
#include "engine/evaluation/TestFloor_test.h"

#include <benchmark/benchmark.h>

namespace {

/// A whole run, from tracing to reading the powers, on 50 m x 30 m of rooms in 3-D at a gap of 3 degrees, with a square
/// number of test points spread evenly over the floor. The second argument keeps only the strongest ray of each point,
/// as the server does, in place of every caught ray.
void CatchRays(benchmark::State& state) {
    ReserveHeapForCalculations();
    ParvoBase::statusLog_p().Disable();
    TestFloor floor(officeOptions);
    FurnishOffice(floor, static_cast<int>(std::sqrt(state.range(0))));
    floor.driver.SetPowersOnly(state.range(1) != 0);

    for (auto _ : state) {
        floor.Run();
        for (TestPoint* point : floor.building.testPoints)
            benchmark::DoNotOptimize(TestFloor::PowerDbm(point));
    }

    for (const TestPoint* point : floor.building.testPoints)
        state.counters["catches"] += static_cast<double>(point->GetCaughtRays().size());
}
BENCHMARK(CatchRays)
    ->ArgNames({"points", "strongest"})
    ->ArgsProduct({{21 * 21, 67 * 67}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

/// Building and destroying that many columns and rows of rooms, with 441 test points.
void BuildScene(benchmark::State& state) {
    ReserveHeapForCalculations();
    ParvoBase::statusLog_p().Disable();
    for (auto _ : state) {
        TestFloor floor({.widthM = 50, .depthM = 30, .in3d = true});
        floor.AddRooms(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        for (int point = 0; point < 21 * 21; ++point)
            floor.AddPoint(point % 21, -(point / 21));
        floor.Run();
    }
}
BENCHMARK(BuildScene)->Args({10, 6})->Args({33, 20})->Unit(benchmark::kMillisecond);

} // namespace
