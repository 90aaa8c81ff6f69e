#include "app/document/CZubDoc.h"
#include "app/document/sample/SampleReport.h"
#include "app/document/sample/SampleSurvey.h"
#include "app/reports/output/ReportGenerator.h"
#include "tests/support/TestEnvironment.h"

#include <benchmark/benchmark.h>

namespace {

/// One item of each kind, at medium resolution.
void Report(benchmark::State& state, bool large, ReportFormat format) {
    SurveyData data = large ? MakeLargeSurvey() : MakeSampleSurvey();
    AddOneItemOfEachKind(data);
    CZubDoc survey;
    survey.Replace(std::move(data));
    const ScratchFolder folder;
    const ReportSettings settings{.path = QString::fromStdString(folder.File("report")) + ReportExtension(format),
                                  .format = format};
    for (auto _ : state) {
        RenderContext context(survey);
        if (const Status generated = GenReport(context, settings); !generated)
            state.SkipWithError(qPrintable(generated.Message()));
    }
    state.counters["peak_MB"] = PeakMemoryMb();
}

void Timing(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(1);
}

BENCHMARK_CAPTURE(Report, SamplePdf, false, ReportFormat::Pdf)->Apply(Timing);
BENCHMARK_CAPTURE(Report, SampleHtml, false, ReportFormat::Html)->Apply(Timing);
BENCHMARK_CAPTURE(Report, SampleSelfContained, false, ReportFormat::SelfContainedHtml)->Apply(Timing);
BENCHMARK_CAPTURE(Report, SampleKmz, false, ReportFormat::Kmz)->Apply(Timing);
BENCHMARK_CAPTURE(Report, LargePdf, true, ReportFormat::Pdf)->Apply(Timing);
BENCHMARK_CAPTURE(Report, LargeHtml, true, ReportFormat::Html)->Apply(Timing);
BENCHMARK_CAPTURE(Report, LargeSelfContained, true, ReportFormat::SelfContainedHtml)->Apply(Timing);
BENCHMARK_CAPTURE(Report, LargeKmz, true, ReportFormat::Kmz)->Apply(Timing);

} // namespace
