#include "engine/geometry/Layout.h"
#include "engine/geometry/Tracking.h"
#include "engine/geometry/Vectors_test.h"

namespace {

TEST(Tracking, ProjectsPickRays) {
    const TrackingPlane floor(Coordinates(3), Direction(0, 0, 2));
    EXPECT_TRUE(Holds(*floor.getPoint({1, 2, 5}, {1, 2, 4}), {1, 2, 0}));
    EXPECT_FALSE(floor.getPoint({1, 2, 5}, {1, 2, 6}));
    EXPECT_FALSE(floor.getPoint({0, 0, 5}, {1, 0, 5}));
    EXPECT_FALSE(floor.getPoint({1, 2, 0}, {1, 2, -1}));

    const TrackingLine xAxis(Coordinates(3), Direction(1, 0, 0));
    EXPECT_TRUE(Holds(*xAxis.getPoint({-3, -5, 1}, {-3, 5, 1}), {-3, 0, 0}));
    EXPECT_FALSE(xAxis.getPoint({0, 1, 0}, {2, 1, 0}));
}

class Editing : public testing::Test {
protected:
    Editing() {
        root.Initialize();
        root.GetLayout()->setToCentre(Coordinates(10, 0, 0));
        object = root.CreateChild<PlacedObject>();
        layout = object->GetLayout();
    }
    ~Editing() override { Renderable::ClearTracking(); }

    void Act(const std::string& action) { layout->ReceiveAction(action, {}, -1); }

    /// The mouse looks straight down on (x, y).
    static void Drag(double x, double y) {
        Coordinates start(x, y, 5);
        Coordinates finish(x, y, 4);
        TrackEvent event{0, 0, &start, &finish, 0};
        Renderable::trackingObject->ReceiveTrackEvent(&event);
    }

    CoordQUICK InWorld(const VectorQUICK& point) { return object->GetGlobalTransformation()->TransformPoint(point); }

    PlacedObject root;
    PlacedObject* object;
    Layout* layout;
};

TEST_F(Editing, StartingADragMovesNothingAndTheObjectThenFollowsTheMouse) {
    layout->setToCentre(Coordinates(1, 2, 3));
    Act("movex");
    EXPECT_TRUE(Holds(InWorld({0, 0, 0}), {11, 2, 3}));
    Drag(15, 7);
    EXPECT_TRUE(Holds(InWorld({0, 0, 0}), {15, 2, 3}));
    Act("movexy");
    Drag(4, 7);
    EXPECT_TRUE(Holds(InWorld({0, 0, 0}), {4, 7, 3}));

    root.GetLayout()->ReceiveAction("movey", {}, -1);
    EXPECT_TRUE(Holds(InWorld({0, 0, 0}), {4, 7, 3}));
    Act("clear");
    EXPECT_FALSE(layout->ShowInDataTree());
    EXPECT_TRUE(Holds(InWorld({0, 0, 0}), {10, 0, 0}));
}

TEST_F(Editing, ADraggedPointIsKeptInItsOwnersFrame) {
    auto* point = object->CreateChild<Coordinates>(1, 1, 0);
    root.ApplyTransformation(true);
    point->ReceiveAction("movexy", {}, -1);
    Drag(12, 3);
    EXPECT_TRUE(Holds(*point, {12, 3, 0}));
    EXPECT_EQ(point->RawData()[0], 2);
}

TEST_F(Editing, TheAngleFollowsTheMouseAboutTheAxis) {
    Act("rotatez");
    Act("angle");
    Drag(11, 0);
    Drag(11, 0.004);
    EXPECT_EQ(layout->rotation->GetAngle(), 0);
    Drag(10, 1);
    EXPECT_NEAR(layout->rotation->GetAngle(), 90, 1e-9);
    Drag(11, 1);
    EXPECT_TRUE(Holds(InWorld({std::sqrt(2.0), 0, 0}), {11, 1, 0}, 1e-9));

    layout->rotation->ReceiveAction("coordxy", {}, -1);
    Drag(13, 4);
    EXPECT_TRUE(Holds(layout->rotation->coord, {3, 4, 0}));
    layout->rotation->ReceiveAction("dirxy", {}, -1);
    Drag(13, 6);
    EXPECT_TRUE(Holds(layout->rotation->dir, {0, 1, 0}));
}

TEST_F(Editing, TheCentreOfARotationIsDraggedWhereItIsSeen) {
    root.GetLayout()->ReceiveAction("rotate", {}, -1);
    root.GetLayout()->rotation->SetStartAngle(90);
    layout->setToCentre(Coordinates(5, 0, 0));
    Act("rotatez");
    Rotation& rotation = *layout->rotation;
    rotation.SetStartAngle(30);
    ASSERT_TRUE(Holds(InWorld(CoordQUICK(rotation.coord)), {10, 5, 0}));

    rotation.ReceiveAction("coordx", {}, -1);
    Drag(13, 9);
    EXPECT_TRUE(Holds(InWorld(CoordQUICK(rotation.coord)), {13, 5, 0}));
}

TEST_F(Editing, AnAxisDraggedOntoTheCentreStaysAsItWas) {
    Act("rotatez");
    layout->rotation->ReceiveAction("dirxy", {}, -1);
    Drag(10, 0);
    EXPECT_TRUE(Holds(layout->rotation->dir, {0, 0, 1}));
}

TEST_F(Editing, ADragEndsWithItsObject) {
    Coordinates(1, 2, 3).ReceiveAction("movex", {}, -1);
    EXPECT_EQ(Renderable::trackingObject, nullptr);
}

TEST_F(Editing, DrawsTheArrowTheArcAndTheAxes) {
    layout->setToCentre(Coordinates(10, 0, 0));
    ObjectRenderData arrow;
    ASSERT_TRUE(layout->translation->ToRenderData(&arrow));
    EXPECT_TRUE(Holds(VertexOf(arrow, 0), {10, 0, 0}));
    EXPECT_TRUE(Holds(VertexOf(arrow, 3), {19, 0, -0.5}));
    EXPECT_TRUE(Holds(VertexOf(arrow, 5), {19, 0.5, 0}));

    Act("rotate");
    layout->rotation->dir.SetValues(-1, 0, 0);
    layout->rotation->SetStartAngle(10);
    ObjectRenderData arc;
    ASSERT_TRUE(layout->rotation->ToRenderData(&arc));
    EXPECT_EQ(arc.pointCount, 11 + 1 + 2 * 70);
    EXPECT_TRUE(Holds(VertexOf(arc, 0), {20, 0, -1}, 1e-6));

    object->renderAxes = true;
    layout->SetSize(2);
    layout->Update();
    ObjectRenderList records;
    layout->ToRenderData(&records);
    EXPECT_EQ(records.back()->pointCount, 20);
    EXPECT_TRUE(Holds(VertexOf(*records.back(), 1), {18, 0, 0}, 1e-6));
}

} // namespace
