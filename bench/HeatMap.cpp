#include "app/heatmap/Heatmap.h"
#include "app/document/CZubDoc.h"
#include "app/document/sample/SampleSurvey.h"

#include <benchmark/benchmark.h>

namespace {

/// From the readings to the finished image. The arguments are the number of data points and the display unit.
void HeatMap(benchmark::State& state) {
    CZubDoc survey;
    survey.Replace(MakeLargeSurvey(int(state.range(0))));
    const MapSettings settings{.unit = Unit(state.range(1)), .fixedChartSize = true};
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawHeatmapImage(survey, settings, {"All"}, {}));
}
BENCHMARK(HeatMap)->ArgNames({"points", "metres"})->ArgsProduct({{5000, 50000}, {0, 1}})->Unit(benchmark::kMillisecond);

/// One frame of a threshold drag at the largest size that the survey map asks for.
void HeatMapRecolor(benchmark::State& state) {
    CZubDoc survey;
    survey.Replace(MakeLargeSurvey());
    const HeatmapGrid grid = BuildHeatmapGrid(survey, {}, {"All"}).value();
    const MapFrame frame = MapFrame::Fit(grid.layout.extent, kLongestSurveyHeatmapSide);
    for (auto _ : state)
        benchmark::DoNotOptimize(Chart(grid, {}, frame));
}
BENCHMARK(HeatMapRecolor)->Unit(benchmark::kMillisecond);

} // namespace
