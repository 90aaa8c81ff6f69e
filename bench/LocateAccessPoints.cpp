#include "app/document/CZubDoc.h"
#include "app/document/sample/SampleSurvey.h"
#include "app/heatmap/APLocation.h"

#include <benchmark/benchmark.h>

namespace {

void LocateAccessPoints(benchmark::State& state) {
    CZubDoc survey;
    survey.Replace(MakeLargeSurvey());
    std::vector<_APLocation> locations;
    for (auto _ : state)
        CalcAPLocations(survey, {.unit = Unit(state.range(0))}, false, "All", locations);
    state.counters["located"] = double(locations.size());
}
BENCHMARK(LocateAccessPoints)
    ->ArgName("metres")
    ->DenseRange(0, 1)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
