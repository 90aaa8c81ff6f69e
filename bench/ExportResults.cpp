#include "engine/base/HeapReserve.h"
#include "engine/evaluation/TestFloor_test.h"
#include "protocol/UsableCores.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

/// The four kinds of file, written on every core, after a whole run on 50 m x 30 m of rooms in 3-D at a gap of 3
/// degrees, with 67 x 67 test points spread evenly over the floor. The home folder is a scratch folder of the
/// benchmark's own.
void ExportResults(benchmark::State& state) {
    ReserveHeapForCalculations();
    ParvoBase::statusLog_p().Disable();
    TestFloor floor(officeOptions);
    FurnishOffice(floor, static_cast<int>(state.range(0)));
    floor.driver.SetThreadCount(UsableCores());
    if (floor.Run() != CalculationOutcome::Complete) {
        state.SkipWithError("the run failed");
        return;
    }
    for (auto _ : state) {
        if (!floor.driver.ExportSimResults())
            state.SkipWithError("a file could not be written");
    }
    state.counters["testPoints"] = static_cast<double>(floor.building.testPoints.size());
    double bytes = 0;
    double allRaysBytes = 0;
    for (const auto& file : std::filesystem::directory_iterator(std::getenv("HOME"))) {
        const double size = file.is_regular_file() ? static_cast<double>(file.file_size()) : 0;
        bytes += size;
        if (file.path().filename() == "Kestrane_export_allRays.csv")
            allRaysBytes = size;
    }
    state.counters["writtenMb"] = bytes / 1e6;
    state.counters["allRaysMb"] = allRaysBytes / 1e6;
}
BENCHMARK(ExportResults)->Arg(67)->Unit(benchmark::kMillisecond);

} // namespace
