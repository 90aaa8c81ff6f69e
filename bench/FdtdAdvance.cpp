#include "engine/base/StopRequest.h"
#include "engine/evaluation/SimEvaluation.h"
#include "engine/fdtd/FDTDWrapper.h"
#include "protocol/UsableCores.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr int steps = 100;
constexpr double cellM = 1e-3;
constexpr double stepS = 1e-12; // c dt / dx = 0.3, as in the presets
/// The grid keeps H at the points of even index sum and E at the odd ones, so a whole step of a cell, E and H, is a
/// step of two points: one update.
constexpr double pointsPerUpdate = 2;
/// What a step moves through memory: each half step passes over whole arrays, as the points of one parity lie
/// between those of the other in every cache line. The H half reads H, E and the permeability and writes H; the E half
/// reads E, H, the permittivity, conductivity and taper and writes E.
constexpr double arraysReadPerStep = (3 + 3 + 1) + (3 + 3 + 3);
constexpr double arraysWrittenPerStep = 3 + 3;
constexpr double bytesPerUpdate = pointsPerUpdate * (arraysReadPerStep + arraysWrittenPerStep) * sizeof(double);

/// Bytes a second that `threads` threads move through memory, read and written, in the mix of a half step: each
/// point of its share reads nine arrays and writes three, over arrays far larger than the caches. A single stream, as
/// memcpy makes, leaves one core well below what many streams reach.
double Bandwidth(int threads) {
    constexpr std::size_t points = std::size_t{2} << 20;
    constexpr int read = 9;
    constexpr int written = 3;
    std::vector<std::vector<double>> arrays(read + written, std::vector<double>(points, 1.0));
    const std::size_t share = points / static_cast<std::size_t>(threads);
    const auto pass = [&](std::size_t first, std::size_t end) {
        const double* __restrict in[read];
        for (int array = 0; array < read; ++array)
            in[array] = arrays[static_cast<std::size_t>(array)].data();
        double* __restrict out0 = arrays[read].data();
        double* __restrict out1 = arrays[read + 1].data();
        double* __restrict out2 = arrays[read + 2].data();
        for (std::size_t c = first; c < end; ++c) {
            const double a = in[0][c] + in[1][c] + in[2][c];
            const double b = in[3][c] + in[4][c] + in[5][c];
            const double d = in[6][c] + in[7][c] + in[8][c];
            out0[c] = out0[c] + a;
            out1[c] = out1[c] + b;
            out2[c] = out2[c] + d;
        }
    };
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> team;
        for (int member = 1; member < threads; ++member)
            team.emplace_back([&, member] { pass(member * share, (member + 1) * share); });
        pass(0, share);
        for (std::thread& thread : team)
            thread.join();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    benchmark::DoNotOptimize(arrays[read].data());
    // The written arrays are read first as well.
    return static_cast<double>(share) * threads * (read + 2 * written) * sizeof(double) / best;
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
    const double points = 100.0 * 100.0 * nz;
    const double updates = points / pointsPerUpdate * steps;
    double elapsed = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int step = 0; step < steps; ++step)
            volume->grid->AdvanceFDTD(stepS);
        benchmark::ClobberMemory();
        elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double bandwidth = Bandwidth(threads);
    const double rate = updates * static_cast<double>(state.iterations()) / elapsed;
    state.counters["threads"] = threads;
    state.counters["updates/s"] = benchmark::Counter(updates, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bound/s"] = bandwidth / bytesPerUpdate;
    state.counters["bytes/update"] = bytesPerUpdate;
    state.counters["GB/s"] = bandwidth / 1e9;
    state.counters["of_bound"] = rate / (bandwidth / bytesPerUpdate);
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
