#include "engine/evaluation/SimEvaluation.h"
#include "engine/render/RenderOpengl.h"
#include "engine/render/gl/RenderOpengl3D.h"
#include "server/SystemScene.h"
#include "tests/support/OffscreenContext.h"
#include "tests/support/SampleSystems.h"

#include <benchmark/benchmark.h>

namespace {

/// The office of 10 x 6 rooms after a calculation: its walls, radio, rays and test points as the renderers get them.
class OfficeRendering {
public:
    OfficeRendering() {
        SystemPtr system = OfficeFloor(10, 6, 6);
        OpticElement* network = driver.startNewSystem(PV_TYPE_BUILDING);
        BuildScene(*system, *network);
        driver.UpdateReq(EVALREQ_RAYTRACING, true);
        driver.UpdateReq(EVALREQ_TESTPOINTS, true);
        if (!driver.UpdateStart(false, false) || driver.GetOutcome() != CalculationOutcome::Complete)
            failure = "the calculation did not complete";
        for (SimulationDocument* document : driver.documents) {
            for (SimulationData* group : document->dataGroups) {
                group->ToRenderData(&objects);
                group->ToRenderData(&texts);
            }
            for (SimulationResults* group : document->resultGroups) {
                group->ToRenderData(&objects);
                group->ToRenderData(&texts);
            }
        }
    }

    /// A copy of every record, for scaling the set up.
    std::shared_ptr<ObjectRenderList> CopyOfObjects() const {
        auto copy = std::make_shared<ObjectRenderList>();
        for (const auto& record : objects)
            copy->push_back(std::make_unique<ObjectRenderData>(*record));
        return copy;
    }

    SimEvaluation driver;
    ObjectRenderList objects;
    TextRenderList texts;
    std::string failure;
};

OfficeRendering& Office() {
    static OfficeRendering* const office = new OfficeRendering;
    return *office;
}

/// A renderer holding `copies` times the office's records in an 800 x 600 window.
class Stage {
public:
    explicit Stage(int copies) {
        OfficeRendering& office = Office();
        renderer.resize(context.Width(), context.Height());
        renderer.InitRender();
        renderer.ClearTextRenderData();
        for (int copy = 0; copy < copies; ++copy) {
            const std::shared_ptr<ObjectRenderList> list = office.CopyOfObjects();
            for (const auto& record : *list)
                vertices += std::max(record->pointCount, 0);
            records += static_cast<int>(list->size());
            renderer.AddObjectRenderData(list);
        }
    }

    OffscreenContext context{800, 600};
    GuiRender renderer{std::make_unique<RenderOpengl3D>()};
    int records = 0;
    long vertices = 0;
};

bool Ready(benchmark::State& state, const Stage& stage) {
    if (!stage.context.Failure().empty()) {
        state.SkipWithError(stage.context.Failure().c_str());
        return false;
    }
    if (!Office().failure.empty()) {
        state.SkipWithError(Office().failure.c_str());
        return false;
    }
    return true;
}

/// One frame, from clearing the window to the last pixel written.
void RenderFrame(benchmark::State& state) {
    Stage stage(static_cast<int>(state.range(0)));
    if (!Ready(state, stage))
        return;
    // The software renderer compiles its shaders for the first frames that need them.
    for (int warmUp = 0; warmUp < 2; ++warmUp) {
        stage.renderer.Render();
        glFinish();
    }
    for (auto _ : state) {
        stage.context.Clear();
        stage.renderer.Render();
        glFinish();
    }
    state.counters["records"] = stage.records;
    state.counters["vertices"] = static_cast<double>(stage.vertices);
    if (glGetError() != GL_NO_ERROR)
        state.SkipWithError("the frame left an error");
}

/// A left press in the window, as the host passes it, with the driver for the default target; then its pick ray.
void Pick(benchmark::State& state) {
    Stage stage(static_cast<int>(state.range(0)));
    if (!Ready(state, stage))
        return;
    stage.renderer.Render();
    GuiMouseEvent previous;
    int x = 0;
    for (auto _ : state) {
        GuiMouseEvent press(GuiMouseEvent::kindPress, GuiMouseEvent::buttonLeft, GuiMouseEvent::actionPress, false,
                            false, false, 300 + x, 250, 0);
        std::unique_ptr<MouseTarget> target = stage.renderer.ProcessMouseEvent(&press, &Office().driver, &previous);
        benchmark::DoNotOptimize(stage.renderer.screenToSpaceCoordinates(target.get()));
        previous = press;
        x = (x + 1) % 200;
    }
    state.counters["records"] = stage.records;
}

BENCHMARK(RenderFrame)->ArgName("copies")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(Pick)->ArgName("copies")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace
