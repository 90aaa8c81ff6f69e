#include "engine/base/HeapReserve.h"
#include "engine/evaluation/TestFloor_test.h"
#include "engine/scene/EditModes.h"
#include "engine/structures/Barrier.h"

#include <benchmark/benchmark.h>

namespace {

/// A building of that many walls, side by side half a metre apart.
class WalledFloor {
public:
    explicit WalledFloor(int walls) : floor({.widthM = walls * 0.5, .depthM = 10}) {
        ParvoBase::statusLog_p().Disable();
        for (int wall = 0; wall < walls; ++wall)
            floor.AddWall(wall * 0.5, 0, wall * 0.5, -10);
        ApplySettings(floor.building, {{PN_SNSIZ, 0.0}});
    }

    SimulationData& Scene() { return *floor.driver.GetWorkingDocument()->GetTopActionable(); }

    TestFloor floor;
};

/// "Change barrier" on the middle wall: the search for the nearest wall, the copy of the element's wall parameters and
/// the rebuild of that wall.
void EditOneWall(benchmark::State& state) {
    WalledFloor walled(static_cast<int>(state.range(0)));
    OpticElement& building = walled.floor.building;
    building.ReceiveAction("", ACTSRC_VIEW_3D, EDIT_BUILDING_CHANGE_BARRIER);
    const double x = static_cast<double>(state.range(0) / 2) * 0.5;
    Coordinates above(x + 0.1, -5, 10);
    Coordinates below(x + 0.1, -5, -10);
    TrackEvent press;
    press.startPoint = &above;
    press.finishPoint = &below;
    press.eventType = GUI_TRANSITION_CLICKLEFT;
    bool taller = false;
    for (auto _ : state) {
        state.PauseTiming();
        taller = !taller;
        ApplySettings(building, {{PN_BARHGT, taller ? 3.5 : 3.0}});
        state.ResumeTiming();
        building.ReceivePressEvent(&press);
        building.mousePressed = false;
    }
    const Barrier& edited = *building.barriers[static_cast<std::size_t>(state.range(0) / 2)];
    if (edited.GetParameterValueOr(PN_BARHGT, 0.0) != (taller ? 3.5 : 3.0))
        state.SkipWithError("the middle wall was not changed");
}
BENCHMARK(EditOneWall)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

/// The renderers' menu of that scene, built anew.
void RebuildMenu(benchmark::State& state) {
    WalledFloor walled(static_cast<int>(state.range(0)));
    SimulationData& scene = walled.Scene();
    for (auto _ : state)
        scene.SetActions(ACTSRC_VIEW_3D);
    int entries = 0;
    const std::function<void(const ActionList&)> count = [&](const ActionList& actions) {
        for (const auto& action : actions) {
            ++entries;
            count(action->Children());
        }
    };
    count(scene.GetActions(ACTSRC_VIEW_3D));
    state.counters["entries"] = entries;
}
BENCHMARK(RebuildMenu)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
