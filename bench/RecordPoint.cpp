#include "app/document/sample/SampleSurvey.h"
#include "app/mapview/CAPTreeView.h"
#include "app/mapview/CMapView.h"
#include "app/mapview/SurveyWorkspace.h"
#include "app/mapview/model/SurveyEdits.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/base/CConfig.h"
#include "tests/support/SilentCard.h"
#include "tests/support/TestEnvironment.h"

#include <QScrollBar>
#include <QSlider>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

/// The real window, at 1600 x 1000.
struct Window {
    Window() {
        CConfig::SetSoundEffects(false);
        SilentCard::Install(frame.Services().collector);
        frame.resize(1600, 1000);
        frame.show();
    }

    void Open(SurveyData data) {
        frame.GetZubDoc().Replace(std::move(data));
        map.OnZoomAuto();
        map.Analysis().Finish();
        QTest::qWait(200);
    }

    /// Changes reach the screen over a few turns of the event loop: the scene's, the widget's, then the window's.
    static void Repaint() {
        for (int turn = 0; turn < 4; ++turn)
            QCoreApplication::processEvents();
    }

    CMainFrame frame;
    SurveyWorkspace& workspace = *frame.findChild<SurveyWorkspace*>();
    CMapView& map = workspace.MapView();
};

SurveyData LargeSurvey(int points, bool withHeatmap) {
    SurveyData survey = MakeLargeSurvey(points);
    survey.apPane.apsChecked = withHeatmap ? AllAPsFilter : QString();
    return survey;
}

SurveyData OnHugePlan(SurveyData survey) {
    const QSize size(6000, 4000);
    survey.mapImage = CZubDoc::EncodePixmap(QImage::fromData(survey.mapImage).scaled(size), "plan.png");
    survey.props.scale = float(survey.props.width) / float(size.width());
    PlaceFloorPlan(survey.props, size, true);
    return survey;
}

/// What was heard at a data point, heard again beside it.
_ScanSample ScanBeside(const SurveyData& survey, const _DataEntry& point) {
    _ScanSample sample = ScanHearing({}, {point.x + 700, point.y + 900});
    sample.adapterName = survey.adapterNames.value(0);
    for (const _APStats& reading : point.readings) {
        if (!reading.derived)
            sample.accessPoints.push_back({survey.accessPoints[reading.apIndex], reading.signalDbm, reading.noiseDbm});
    }
    return sample;
}

/// From a scan's arrival to the repainted map, table and tree, with the whole survey in view. With a heat map the
/// time includes handing the readings to its thread.
void RecordPoint(benchmark::State& state) {
    Window window;
    window.Open(LargeSurvey(int(state.range(0)), state.range(1)));
    const CZubDoc& survey = window.frame.GetZubDoc();
    const std::vector<const _DataEntry*> points = AllDataPoints(survey);
    window.map.ToggleCaptureMode(CaptureMode::SinglePoint);

    size_t clicks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.map.Analysis().Finish();
        const _ScanSample sample = ScanBeside(survey, *points[++clicks * 37 % points.size()]);
        // The plan's corner is free of points, which a click would select.
        QTest::mouseClick(window.map.viewport(), Qt::LeftButton, {},
                          window.map.mapFromScene(window.map.sceneRect().topLeft()) + QPoint(1, 1));
        window.map.Scene().StopScanSpinner();
        Window::Repaint();
        state.ResumeTiming();

        emit window.frame.Services().collector.ScanSampled(sample);
        Window::Repaint();
    }
    if (survey.nextIndex != std::ssize(points) + int(clicks))
        state.SkipWithError("Some clicks recorded no point.");
}
BENCHMARK(RecordPoint)
    ->ArgNames({"points", "heatmap"})
    ->ArgsProduct({{500, 5000}, {0, 1}})
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

/// From the file to the painted window, heat map included.
void SurveyMapOpen(benchmark::State& state) {
    const ScratchFolder folder;
    const QString path = QString::fromStdString(folder.File("large.hqs"));
    CZubDoc original;
    original.Replace(state.range(0) ? OnHugePlan(LargeSurvey(5000, true)) : LargeSurvey(5000, true));
    if (!original.Save(path))
        state.SkipWithError("The survey could not be saved.");
    Window window;
    for (auto _ : state) {
        window.frame.Files().OpenFile(path);
        window.map.Analysis().Finish();
        Window::Repaint();
    }
}
BENCHMARK(SurveyMapOpen)
    ->ArgName("hugePlan")
    ->Arg(0)
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

/// Runs `step` once per frame on 5,000 points with their heat map over a plan of 6000 x 4000, and notes the worst.
void TimeFrames(benchmark::State& state, int zoomSteps, const std::function<void(Window&, int)>& step) {
    Window window;
    window.Open(OnHugePlan(LargeSurvey(5000, true)));
    for (int zoomed = 0; zoomed < zoomSteps; ++zoomed)
        window.map.OnZoomIn();
    Window::Repaint();
    int frame = 0;
    double worstMs = 0;
    double worstCpuMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const std::clock_t cpuStart = std::clock();
        step(window, frame++);
        Window::Repaint();
        worstMs = std::max(worstMs, double(clock.nsecsElapsed()) / 1e6);
        worstCpuMs = std::max(worstCpuMs, double(std::clock() - cpuStart) * 1000 / CLOCKS_PER_SEC);
    }
    state.counters["worst_ms"] = worstMs;
    state.counters["worst_cpu_ms"] = worstCpuMs;
}

void SurveyMapPan(benchmark::State& state) {
    TimeFrames(state, int(state.range(0)), [](Window& window, int frame) {
        const int pixels = frame / 5 % 2 ? -25 : 25;
        for (QScrollBar* bar : {window.map.horizontalScrollBar(), window.map.verticalScrollBar()})
            bar->setValue(bar->value() + pixels);
    });
}
BENCHMARK(SurveyMapPan)->ArgName("zoomSteps")->Arg(2)->Arg(8)->Iterations(100)->Unit(benchmark::kMillisecond);

/// In from the whole plan by ten steps, and out again.
void SurveyMapZoom(benchmark::State& state) {
    TimeFrames(state, 0,
               [](Window& window, int frame) { frame / 10 % 2 ? window.map.OnZoomOut() : window.map.OnZoomIn(); });
}
BENCHMARK(SurveyMapZoom)->Iterations(100)->Unit(benchmark::kMillisecond);

void SurveyMapTransparency(benchmark::State& state) {
    TimeFrames(state, 0, [](Window& window, int frame) {
        window.workspace.APPane().findChild<QSlider*>()->setValue(50 + frame);
    });
}
BENCHMARK(SurveyMapTransparency)->Iterations(100)->Unit(benchmark::kMillisecond);

/// From a new threshold to the repainted map, waiting for the other thread.
void SurveyMapThreshold(benchmark::State& state) {
    TimeFrames(state, 0, [](Window& window, int frame) {
        window.frame.GetZubDoc().apPane.thresholdLowDbm = -90 + frame % 20;
        emit window.workspace.APPane().ThresholdsChanged();
        window.map.Analysis().Finish();
    });
}
BENCHMARK(SurveyMapThreshold)->MeasureProcessCPUTime()->Iterations(40)->Unit(benchmark::kMillisecond);

/// Selecting every point puts 200,000 rows into the table.
void SurveyMapSelectAll(benchmark::State& state) {
    TimeFrames(state, 0, [](Window& window, int) { window.map.OnSelectAllDataPoints(); });
}
BENCHMARK(SurveyMapSelectAll)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
