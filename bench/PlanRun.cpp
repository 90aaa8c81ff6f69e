#include "app/predict/model/PlanFixture_test.h"
#include "app/predict/ui/CPredictFrame.h"
#include "app/predict/ui/CPredictView.h"

#include <QTest>

#include <benchmark/benchmark.h>

namespace {

/// The planning window, showing square rooms of 5 m with concrete outside and plasterboard inside.
class Planner {
public:
    Planner(int columns, int rows, int pixelsPerMetre) {
        constexpr double kRoom = 5;
        SurveyData data = BlankFloor(columns * kRoom, rows * kRoom, pixelsPerMetre);
        const auto addWall = [&](int column, int row, FloorVector span, bool outside) {
            const FloorVector start(column * kRoom, -row * kRoom);
            _Barrier wall = MakeBarrier(start, start + span);
            wall.vertMaterial = MaterialRow(outside ? "concrete" : "plasterboard");
            data.plan.barriers.Add(wall);
        };
        for (int column = 0; column <= columns; ++column) {
            for (int row = 0; row <= rows; ++row) {
                if (column < columns)
                    addWall(column, row, {kRoom, 0}, row == 0 || row == rows);
                if (row < rows)
                    addWall(column, row, {0, -kRoom}, column == 0 || column == columns);
            }
        }
        document.Replace(std::move(data));
        frame.resize(1400, 850);
        frame.show();
        ready = QTest::qWaitFor([this] { return frame.View().FramesRendered() > 1; }, 20000);
    }

    CZubDoc document;
    CPredictFrame frame{document};
    bool ready = false;
};

/// Finds the longest time for which the window takes no events: by the clock, and by its thread's processor time,
/// which says more on a busy machine.
class StallMeter {
public:
    StallMeter() {
        m_heartbeat.callOnTimeout([this] { Beat(); });
        m_heartbeat.start(1);
    }

    void Beat() {
        const Times before = std::exchange(m_last, Now());
        longest = {std::max(longest.clockMs, m_last.clockMs - before.clockMs),
                   std::max(longest.cpuMs, m_last.cpuMs - before.cpuMs)};
    }

    struct Times {
        double clockMs = 0;
        double cpuMs = 0;
    } longest;

private:
    static double Milliseconds(clockid_t clock) {
        timespec time{};
        clock_gettime(clock, &time);
        return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
    }
    static Times Now() { return {Milliseconds(CLOCK_MONOTONIC), Milliseconds(CLOCK_THREAD_CPUTIME_ID)}; }

    QTimer m_heartbeat;
    Times m_last = Now();
};

/// From pressing Run until the heat map is on the screen: 50 m x 30 m, 136 walls, 8 radios, medium detail.
void PlanRun(benchmark::State& state) {
    Planner planner(10, 6, 40);
    if (!planner.ready)
        return state.SkipWithError("no OpenGL");
    for (int radio = 0; radio < 8; ++radio)
        PlanAuthor{planner.frame.Editor()}.RadioAt({7 + radio % 4 * 12.0, radio < 4 ? -7.3 : -22.3});
    QTest::qWait(200);

    StallMeter stalls;
    const int framesBefore = planner.frame.View().FramesRendered();
    for (auto _ : state) {
        planner.frame.onRunSimClicked();
        int frames = 0;
        while (planner.frame.Predicted().IsRunning()) {
            frames = planner.frame.View().FramesRendered();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        if (!planner.frame.Predicted().IsCurrent())
            return state.SkipWithError("the run failed");
        while (planner.frame.View().FramesRendered() == frames)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        stalls.Beat();
    }
    state.counters["frames"] = {double(planner.frame.View().FramesRendered() - framesBefore),
                                benchmark::Counter::kAvgIterations};
    state.counters["longestStallMs"] = stalls.longest.clockMs;
    state.counters["longestStallCpuMs"] = stalls.longest.cpuMs;
}

/// One step of dragging a wall among 1,012, without and with the frame that shows it.
void PlanDrag(benchmark::State& state) {
    Planner planner(22, 22, 10);
    if (!planner.ready)
        return state.SkipWithError("no OpenGL");
    double step = 0.1;
    for (auto _ : state) {
        planner.frame.Editor().Push<CResizeBarrierCmd>(500,
                                                       BarrierResize{BarrierResizeKind::Move, {step = -step, 0, 0}});
        if (state.range(0))
            planner.frame.View().renderNow();
    }
}

BENCHMARK(PlanRun)->UseRealTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(PlanDrag)->ArgName("frame")->Arg(0)->Arg(1)->UseRealTime()->Iterations(100)->Unit(benchmark::kMillisecond);

} // namespace
