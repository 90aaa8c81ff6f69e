#include "engine/base/StopRequest.h"
#include "engine/evaluation/SimEvaluation.h"
#include "engine/fdtd/FDTDWrapper.h"
#include "protocol/UsableCores.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr int steps = 100;
constexpr double cellM = 1e-3;
constexpr double stepS = 1e-12; // c dt / dx = 0.3, as in the presets
/// What one cell's step must read or write at the least: E and H in and out, and four material values in.
constexpr double bytesPerUpdate = 2 * 6 * sizeof(double) + 4 * sizeof(double);

/// Bytes a second that `threads` threads copy with plain memcpy, each its share of a buffer of `bytes`.
double CopyRate(std::size_t bytes, int threads) {
    std::vector<char> from(bytes, 1);
    std::vector<char> to(bytes, 0);
    const std::size_t share = bytes / static_cast<std::size_t>(threads);
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> team;
        for (int member = 1; member < threads; ++member)
            team.emplace_back(
                [&, member] { std::memcpy(to.data() + member * share, from.data() + member * share, share); });
        std::memcpy(to.data(), from.data(), share);
        for (std::thread& thread : team)
            thread.join();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    benchmark::DoNotOptimize(to.data());
    return static_cast<double>(share) * threads / best;
}

enum Fill { vacuum = 0, concreteWithLayers = 1 };

/// A cube of 1 mm cells, 100 x 100 x nz, with a field of noise to step.
std::unique_ptr<FDTDWrapper> Volume(Fill fill, int nz, int threads) {
    auto volume = std::make_unique<FDTDWrapper>();
    volume->SetSize(100 * cellM, 100 * cellM, nz * cellM);
    volume->SetDim(100, 100, nz);
    volume->SetTimeStep(stepS);
    if (fill == concreteWithLayers)
        volume->SetPML(0.1, 4);
    if (!volume->Init())
        return nullptr;
    volume->SetThreadCount(threads);
    FDTDCustom& grid = *volume->grid;
    if (fill == concreteWithLayers)
        grid.FillMaterial(5.34225, 1.0, 0.0326);
    else
        grid.FillMaterial(1.0, 1.0, 0.0);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-1, 1);
    for (int i = 0; i < grid.nx; ++i)
        for (int j = 0; j < grid.ny; ++j)
            for (int k = 0; k < grid.nz; ++k)
                grid.SetE(i, j, k, noise(random), noise(random), noise(random));
    return volume;
}

/// 100 steps. Arguments: fill, threads (0 for all cores), cells along z.
void FdtdAdvance(benchmark::State& state) {
    const auto fill = static_cast<Fill>(state.range(0));
    const int threads = state.range(1) == 0 ? UsableCores() : static_cast<int>(state.range(1));
    const int nz = static_cast<int>(state.range(2));
    const auto volume = Volume(fill, nz, threads);
    if (!volume) {
        state.SkipWithError("no memory for the grid");
        return;
    }
    const double cells = 100.0 * 100.0 * nz;
    for (auto _ : state) {
        for (int step = 0; step < steps; ++step)
            volume->grid->AdvanceFDTD(stepS);
        benchmark::ClobberMemory();
    }
    const double copyRate = CopyRate(static_cast<std::size_t>(cells * bytesPerUpdate), threads);
    state.counters["threads"] = threads;
    state.counters["updates/s"] = benchmark::Counter(cells * steps, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["copy_bound/s"] = copyRate / bytesPerUpdate;
    state.counters["bytes/update"] = bytesPerUpdate;
}

void Cases(benchmark::internal::Benchmark* benchmark) {
    for (const int fill : {vacuum, concreteWithLayers})
        for (const int threads : {1, 8, 0})
            benchmark->Args({fill, threads, 100});
    // Ten times the cells.
    benchmark->Args({vacuum, 1, 1000});
    benchmark->Args({vacuum, 0, 1000});
}
BENCHMARK(FdtdAdvance)->Apply(Cases)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

/// The heap that a 100 x 100 x 100 volume and its drawing hold, per cell: with nothing strong enough to draw, and
/// with a tenth of the nodes drawn.
void FdtdMemory(benchmark::State& state) {
    std::size_t perCell = 0;
    std::size_t drawnPerCell = 0;
    for (auto _ : state) {
        const std::size_t before = HeapInUse();
        auto volume = Volume(concreteWithLayers, 100, 1);
        volume->SetRendThreshold(0.5);
        ObjectRenderList quiet;
        volume->ToRenderData(&quiet);
        perCell = (HeapInUse() - before) / 1000000;
        volume->grid->ResetArray();
        for (int i = 0; i < 100; ++i)
            for (int j = 0; j < 100; j += 10)
                for (int k = 0; k < 100; ++k)
                    volume->grid->SetE(i, j, k, 1, 0, 0);
        ObjectRenderList drawn;
        volume->ToRenderData(&drawn);
        drawnPerCell = (HeapInUse() - before) / 1000000;
        state.counters["drawn_vertices"] = drawn.front()->renderCount;
        state.counters["drawn_bytes"] = static_cast<double>(drawn.front()->vertexData.size() * sizeof(float));
    }
    state.counters["bytes/cell"] = static_cast<double>(perCell);
    state.counters["bytes/cell_with_drawing"] = static_cast<double>(drawnPerCell);
}
BENCHMARK(FdtdMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

/// How long a pass of 1e12 steps on a 100 x 100 x 100 grid takes to end once a stop is requested from another thread.
void FdtdStop(benchmark::State& state) {
    ParvoBase::statusLog_p().Disable();
    SimEvaluation driver;
    const auto volume = Volume(vacuum, 100, state.range(0) == 0 ? UsableCores() : static_cast<int>(state.range(0)));
    SimObject::SetTime(0);
    driver.UpdateFDTD();
    double longest = 0;
    for (auto _ : state) {
        SharedValue stop(false);
        std::atomic<bool> running = false;
        std::chrono::steady_clock::time_point ended;
        std::thread pass([&] {
            const StopRequest::Scope stoppable(stop);
            running = true;
            SimObject::SetTime(1.0);
            driver.UpdateFDTD();
            ended = std::chrono::steady_clock::now();
        });
        while (!running)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const auto asked = std::chrono::steady_clock::now();
        stop.Set(true);
        pass.join();
        const double latency = std::chrono::duration<double>(ended - asked).count();
        longest = std::max(longest, latency);
        state.SetIterationTime(latency);
        SimObject::SetTime(0);
        driver.UpdateFDTD();
    }
    state.counters["longest_ms"] = longest * 1e3;
}
BENCHMARK(FdtdStop)->Arg(1)->Arg(0)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
