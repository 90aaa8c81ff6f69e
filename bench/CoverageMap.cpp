#include "app/heatmap/CoverageMap.h"
#include "app/document/CZubDoc.h"
#include "app/document/sample/SampleSurvey.h"

#include <benchmark/benchmark.h>

namespace {

void DrawCoverageMap(benchmark::State& state) {
    CZubDoc survey;
    survey.Replace(MakeLargeSurvey());
    const CoverageOptions options{.apFilter = "All", .strongestOnly = state.range(0) != 0};
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawAPCoverageMap(survey, {.unit = Unit(state.range(1))}, options));
}
BENCHMARK(DrawCoverageMap)
    ->Name("CoverageMap")
    ->ArgNames({"strongest", "metres"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
