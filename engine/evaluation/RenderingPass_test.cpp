#include "engine/base/DocumentChange.h"
#include "engine/evaluation/TestFloor_test.h"
#include "engine/geometry/Tracking.h"
#include "engine/objects/Action.h"
#include "engine/render/RenderOpengl.h"
#include "engine/structures/Barrier.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

/// Sets the simulation time for the scope.
class AtTime {
public:
    explicit AtTime(double time) { SimObject::SetTime(time); }
    ~AtTime() { SimObject::SetTime(0); }
    AtTime(const AtTime&) = delete;
    AtTime& operator=(const AtTime&) = delete;
};

class Rendering : public testing::Test {
protected:
    Rendering() {
        floor.AddWall(5, 0, 5, -10);
        floor.AddSource(2, -5);
        floor.AddPoint(8, -5);
        floor.driver.SetOpticsRenderer(&renderer);
    }

    const ObjectRenderList* Objects() const { return floor.driver.GetCurrentRendering().objectData.get(); }

    std::string RequestOf(int type, int value) {
        Action action(floor.driver.GetWorkingDocument()->GetTopActionable(), eActionType(type), ACTSRC_VIEW_3D);
        action.SetValueID1(value);
        action.BuildIDString();
        return action.GetIDString();
    }

    TestFloor floor;
    GuiRender renderer;
};

TEST_F(Rendering, HandsEveryRendererTheWholeScene) {
    ASSERT_TRUE(floor.driver.UpdateRendering());
    const SimEvaluation::renderingStruct& set = floor.driver.GetCurrentRendering();
    ASSERT_NE(set.objectData, nullptr);
    ASSERT_NE(set.textData, nullptr);
    EXPECT_FALSE(set.objectData->empty());
    EXPECT_EQ(renderer.MainView().ObjectRecords().size(), set.objectData->size());
    EXPECT_EQ(renderer.MainView().ObjectRecords().front(), set.objectData->front().get());
    // A test point draws a frame for the plots, and one plot each.
    EXPECT_EQ(set.impulseData->size(), 2U);
    EXPECT_EQ(set.doaData->size(), 2U);
    // Drawing the labels renews the scene's menu.
    EXPECT_TRUE(floor.driver.GetWorkingDocument()->GetTopActionable()->HasActions(ACTSRC_VIEW_3D));
}

TEST_F(Rendering, ReusesADrawingOfTheSameTimeUnlessARunChangedTheScene) {
    {
        const AtTime later(1.5);
        floor.driver.UpdateRendering();
        const ObjectRenderList* first = Objects();
        floor.driver.UpdateRendering();
        EXPECT_EQ(Objects(), first);

        floor.driver.UpdateReq(EVALREQ_RAYTRACING, true);
        floor.driver.UpdateReq(EVALREQ_RENDERING, true);
        ASSERT_TRUE(floor.driver.UpdateStart(false, false));
        EXPECT_NE(Objects(), first);
    }
    floor.driver.UpdateRendering();
    const ObjectRenderList* atStart = Objects();
    floor.driver.UpdateRendering();
    EXPECT_NE(Objects(), atStart);
}

TEST_F(Rendering, ForgetsTheDrawingsOfOtherTimesWhenTheSceneIsEdited) {
    const AtTime later(2.0);
    floor.driver.UpdateRendering();
    const std::size_t withBuilding = Objects()->size();
    SimulationData& scene = *floor.driver.GetWorkingDocument()->GetTopActionable();
    Action remove(&scene, ACTTYPE_REMOVE_ELEMENT, ACTSRC_VIEW_3D);
    remove.SetValueID1(floor.building.GetSimObjectID());
    remove.BuildIDString();
    scene.AddAction(ACTSRC_VIEW_3D, std::make_unique<Action>(remove));
    floor.driver.SelectedAction(remove.GetIDString(), ACTSRC_VIEW_3D, &renderer);
    EXPECT_TRUE(scene.opticElements.empty());
    floor.driver.UpdateRendering();
    EXPECT_LT(Objects()->size(), withBuilding);
}

TEST(RenderingAfterAChange, NeverHandsOnADrawingOfTheSceneAsItWas) {
    const std::pair<const char*, std::function<void(SimEvaluation&)>> changes[] = {
        {"a new system", [](SimEvaluation& driver) { driver.StartWirelessNetwork(PV_TYPE_BUILDING); }},
        {"a dropped plan", [](SimEvaluation& driver) { driver.DropFile("plan.png", DROP_PLAN_EXISTING_BUILDING); }},
        {"a removed file",
         [](SimEvaluation& driver) {
             const SimulationDocument& working = *driver.GetWorkingDocument();
             driver.RemoveFile(working.GetFileName(), working.GetFileDir());
         }},
        {"all files removed", [](SimEvaluation& driver) { driver.RemoveAllFiles(); }},
        {"scenes loaded again",
         [](SimEvaluation& driver) {
             driver.DataToDocuments();
             EXPECT_TRUE(driver.DocumentsToData());
         }},
        {"empty documents cleared",
         [](SimEvaluation& driver) {
             driver.GetWorkingDocument()->GetTopActionable()->Empty();
             driver.ClearEmptySimDocs();
         }},
    };
    for (const auto& [change, make] : changes) {
        TestFloor floor;
        floor.AddWall(5, 0, 5, -10);
        GuiRender renderer;
        floor.driver.SetOpticsRenderer(&renderer);
        const AtTime later(1.5);
        floor.driver.UpdateRendering();
        const ObjectRenderList* before = floor.driver.GetCurrentRendering().objectData.get();
        make(floor.driver);
        floor.driver.UpdateRendering();
        EXPECT_NE(floor.driver.GetCurrentRendering().objectData.get(), before) << change;
        EXPECT_EQ(renderer.MainView().ObjectRecords().size(), floor.driver.GetCurrentRendering().objectData->size())
            << change;
    }
}

TEST_F(Rendering, RenderersKeepTheirRecordsAfterTheDriverIsGone) {
    GuiRender keeper;
    std::size_t records = 0;
    {
        TestFloor other;
        other.AddWall(0, 0, 4, 0);
        other.driver.SetOpticsRenderer(&keeper);
        other.driver.UpdateRendering();
        records = other.driver.GetCurrentRendering().objectData->size();
    }
    ASSERT_EQ(keeper.MainView().ObjectRecords().size(), records);
    for (const ObjectRenderData* record : keeper.MainView().ObjectRecords())
        EXPECT_NE(record, nullptr);
}

TEST_F(Rendering, SwitchesOnlyTheRendererThatAsked) {
    GuiRender other;
    floor.driver.SetOpticsRenderer(&other);
    const bool rays = renderer.AnyRenderRays();
    floor.driver.SelectedAction(RequestOf(ACTTYPE_RENDER_REQUEST, 5), ACTSRC_VIEW_3D, &renderer);
    EXPECT_NE(renderer.AnyRenderRays(), rays);
    EXPECT_EQ(other.AnyRenderRays(), rays);
    floor.driver.SelectedAction(RequestOf(ACTTYPE_RENDER_REQUEST, 8), ACTSRC_VIEW_3D, &renderer);
    floor.driver.SelectedAction(RequestOf(ACTTYPE_RENDER_REQUEST, 5), ACTSRC_ID_STRING, &renderer);
    EXPECT_NE(renderer.AnyRenderRays(), rays);
}

TEST_F(Rendering, AResetEndsTheDragAndAnEditNobodyTakesChangesNothing) {
    SetTrackingTarget(TrackingTarget::Plane, Coordinates(0, 0, 0), Direction(0, 0, 1));
    renderer.SetState(RENDERER_STATE_EDITPLANECURSORTRACK);
    const DocumentChange nobodys(999999, "OpticElement", "Name", "", "nobody");
    EXPECT_FALSE(floor.driver.ProcessDocumentChange(&nobodys));
    EXPECT_NE(Renderable::targetPlane, nullptr);
    EXPECT_EQ(renderer.GetState(), RENDERER_STATE_EDITPLANECURSORTRACK);

    EXPECT_TRUE(floor.driver.ResetRenderState());
    EXPECT_EQ(Renderable::targetPlane, nullptr);
    EXPECT_EQ(renderer.GetState(), RENDERER_STATE_EDIT);

    SharedObjectRenderList none;
    EXPECT_FALSE(clearRenderVector(&none));
    SharedObjectRenderList some = std::make_shared<const ObjectRenderList>();
    EXPECT_TRUE(clearRenderVector(&some));
    EXPECT_EQ(some, nullptr);
}

TEST_F(Rendering, AnEditOfAWallsXmlRebuildsTheWall) {
    SimulationDocument& document = *floor.driver.GetWorkingDocument();
    ASSERT_TRUE(document.LoadDataToDocument(false));
    Barrier& wall = *floor.building.barriers.front();
    ASSERT_EQ(wall.thickness, 0.2);
    const Parameter& thickness = *wall.GetParameterp(PN_THICKNESS);
    SetTrackingTarget(TrackingTarget::Plane, Coordinates(0, 0, 0), Direction(0, 0, 1));
    const DocumentChange thin(thickness.GetSimObjectID(), std::string(thickness.GetType()), "doubleValue", "", "0");
    EXPECT_TRUE(floor.driver.ProcessDocumentChange(&thin));
    EXPECT_EQ(wall.thickness, 0.0);
    EXPECT_FALSE(wall.interfaces().empty());
    EXPECT_EQ(Renderable::targetPlane, nullptr);
}

TEST_F(Rendering, MarksTheRenderersBusyOnlyWhileACalculationRuns) {
    floor.driver.UpdateReq(EVALREQ_RAYTRACING, true);
    ASSERT_TRUE(floor.driver.UpdateStart(true, false));
    floor.driver.WaitUntilDone();
    EXPECT_FALSE(renderer.IsBusy());
    EXPECT_FALSE(floor.driver.StillProcessing());
}

} // namespace
