#include "app/document/CZubDoc.h"
#include "app/document/sample/SampleSurvey.h"
#include "tests/support/TestEnvironment.h"

#include <benchmark/benchmark.h>

namespace {

/// A survey with as many points as the benchmark's argument, saved once.
struct SavedSurvey {
    explicit SavedSurvey(benchmark::State& state) {
        document.Replace(MakeLargeSurvey(static_cast<int>(state.range(0))));
        Check(state, document.Save(path));
    }
    static void Check(benchmark::State& state, const Status& status) {
        if (!status)
            state.SkipWithError(qPrintable(status.Message()));
    }

    ScratchFolder folder;
    QString path = QString::fromStdString(folder.File("large.hqs"));
    CZubDoc document;
};

void SurveyOpen(benchmark::State& state) {
    SavedSurvey survey(state);
    for (auto _ : state)
        SavedSurvey::Check(state, survey.document.Load(survey.path));
    state.counters["peakMB"] = PeakMemoryMb();
}

void SurveySave(benchmark::State& state) {
    SavedSurvey survey(state);
    for (auto _ : state)
        SavedSurvey::Check(state, survey.document.Save(survey.path));
}

} // namespace

BENCHMARK(SurveyOpen)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SurveySave)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
