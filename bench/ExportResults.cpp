#include "engine/base/HeapReserve.h"
#include "engine/evaluation/TestFloor_test.h"
#include "protocol/UsableCores.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

/// A scratch folder in memory, as the home folder, for the life of the object.
class HomeInMemory {
public:
    HomeInMemory() : m_home(std::getenv("HOME")) {
        std::string pattern = "/dev/shm/halvern-export-XXXXXX";
        if (mkdtemp(pattern.data()))
            m_folder = pattern;
        setenv("HOME", m_folder.c_str(), 1);
    }
    ~HomeInMemory() {
        setenv("HOME", m_home.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    HomeInMemory(const HomeInMemory&) = delete;
    HomeInMemory& operator=(const HomeInMemory&) = delete;
    bool Made() const { return !m_folder.empty(); }

private:
    std::string m_home;
    std::string m_folder;
};

/// The four kinds of file, written on every core, after a whole run on 50 m x 30 m of rooms in 3-D at a gap of 3
/// degrees, with 67 x 67 test points spread evenly over the floor, into the home folder: the benchmark's scratch folder
/// on the disk, where the file system's writing back of the files that each export replaces sets the pace; or a folder
/// in memory, where only the export's own work counts.
void ExportResults(benchmark::State& state) {
    std::optional<HomeInMemory> inMemory;
    if (state.range(1) == 0 && !inMemory.emplace().Made()) {
        state.SkipWithError("no folder in memory");
        return;
    }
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
BENCHMARK(ExportResults)->ArgNames({"side", "onDisk"})->Args({67, 1})->Args({67, 0})->Unit(benchmark::kMillisecond);

} // namespace
