#include "engine/evaluation/TestFloor_test.h"
#include "engine/geometry/Layout.h"
#include "engine/import/ImageDecoder.h"
#include "engine/import/Importer.h"
#include "engine/import/TestFiles_test.h"
#include "engine/import/decoders/ImageFileDecoder.h"
#include "engine/propagation/EMSource.h"
#include "engine/scene/ElementClicks_test.h"
#include "engine/structures/Barrier.h"
#include "engine/structures/CityPart.h"
#include "engine/structures/Tunnel.h"
#include "engine/structures/WayLine.h"
#include "engine/surfaces/Interface.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <random>

namespace {

Vec3 PositionOf(const SimObject& object) {
    return Vec3(object.GetLayout()->translation->coord);
}

/// The pick ray meets the plane with a rounding error.
void ExpectAt(const Vec3& point, const Vec3& expected) {
    EXPECT_NEAR(point.x, expected.x, 1e-12);
    EXPECT_NEAR(point.y, expected.y, 1e-12);
    EXPECT_NEAR(point.z, expected.z, 1e-12);
}

std::vector<Vec3> Corners(const Barrier& wall) {
    std::vector<Vec3> corners;
    for (const auto& corner : wall.points)
        corners.emplace_back(*corner);
    return corners;
}

/// Drives the building as a view does: an edit command, then presses and releases straight down onto the plan.
class Editing : public testing::Test {
protected:
    Editing() { ApplySettings(building, {{PN_SNSIZ, 0.0}}); }

    void Command(int command) { building.ReceiveAction("", ACTSRC_VIEW_3D, command); }

    void Click(double x, double y, int kind = GUI_TRANSITION_CLICKLEFT) { ClickAt(building, x, y, kind); }
    void Press(double x, double y, int kind = GUI_TRANSITION_CLICKLEFT) { PressAt(building, x, y, kind); }

    void Wall(double x1, double y1, double x2, double y2) {
        Command(EDIT_ADD_BARRIER);
        Click(x1, y1);
        Click(x2, y2);
    }

    TestFloor floor;
    OpticElement& building = floor.building;
};

TEST_F(Editing, CommandsChooseTheirModes) {
    const std::vector<std::pair<std::vector<int>, int>> table = {
        {{5, 39}, 2},       {{6, 40}, 3},      {{66}, 4},      {{41}, 5},      {{46, 64}, 6},  {{49, 63}, 7},
        {{44}, 8},          {{42}, 9},         {{7, 45}, 10},  {{47, 71}, 11}, {{48, 72}, 12}, {{43}, 13},
        {{30}, 14},         {{8, 31, 55}, 15}, {{36, 60}, 16}, {{37, 61}, 17}, {{38, 62}, 18}, {{9, 32, 56}, 19},
        {{10, 35, 59}, 20}, {{33, 57}, 21},    {{34, 58}, 22}, {{54}, 23},     {{65}, 24},     {{67}, 25},
        {{68}, 26},         {{69}, 27},        {{70}, 28},     {{14}, 29},     {{15}, 30},     {{16}, 31}};
    for (const auto& [commands, mode] : table) {
        for (const int command : commands) {
            building.editMode = EDITMODE_NONE;
            Command(command);
            EXPECT_EQ(building.editMode, mode) << command;
        }
    }
    // Commands of no tool leave the mode, but still end the wall being drawn.
    for (const int command : {1, 11, 12, 13, 17, 28, 29, 53, 73}) {
        building.editMode = EDITMODE_MOVE_SOURCE;
        building.currentBarrier = building.barriers.empty() ? nullptr : building.barriers.front();
        Command(command);
        EXPECT_EQ(building.editMode, EDITMODE_MOVE_SOURCE) << command;
        EXPECT_EQ(building.currentBarrier, nullptr);
    }
}

TEST_F(Editing, TheDataTreesOwnCommandsStillReachTheElementsXml) {
    SimulationDocument& document = *floor.driver.GetWorkingDocument();
    ASSERT_TRUE(document.LoadDataToDocument(false));
    SimulationData& scene = *document.GetTopActionable();
    // The duplicate is made in the XML, and the scene is emptied to be loaded from it again, the element with it.
    EXPECT_EQ(building.ReceiveAction("duplicateElement", ACTSRC_OBJECT_TREE, EDIT_ADD_BARRIER), nullptr);
    EXPECT_EQ(scene.GetBoundElement()->Children().count("OpticElement"), 2U);
    EXPECT_TRUE(scene.opticElements.empty());
}

TEST_F(Editing, SingleWallsTakeTwoPointsAndAChainEndsAtARightClick) {
    Command(EDIT_ADD_BARRIER);
    Click(0, 0);
    Click(10, 0);
    Click(0, 5);
    ASSERT_EQ(building.barriers.size(), 2U);
    EXPECT_EQ(Corners(*building.barriers[0]), (std::vector<Vec3>{{0, 0, 0}, {10, 0, 0}}));
    EXPECT_EQ(Corners(*building.barriers[1]), (std::vector<Vec3>{{0, 5, 0}}));

    Command(EDIT_BUILDING_LINKED_BARRIER);
    Click(1, 1);
    Click(2, 1);
    Click(2, 2);
    Click(9, 9, GUI_TRANSITION_CLICKRIGHT);
    Click(3, 3);
    ASSERT_EQ(building.barriers.size(), 4U);
    EXPECT_EQ(Corners(*building.barriers[2]), (std::vector<Vec3>{{1, 1, 0}, {2, 1, 0}, {2, 2, 0}}));
    EXPECT_EQ(Corners(*building.barriers[3]), (std::vector<Vec3>{{3, 3, 0}}));
    // Each drawn wall is built: a wall of three points has its faces.
    EXPECT_FALSE(building.barriers[2]->interfaces().empty());
}

TEST_F(Editing, AnAutomaticWallFollowsTheLineOfThePlanNearestTheClick) {
    Command(EDIT_BUILDING_AUTO_BARRIER);
    Click(0, 0.5);
    EXPECT_TRUE(building.barriers.empty()); // without a plan

    // A line across the middle of a 40 x 30 plan of 4 m: ten pixels a metre, from x = -1 to 1 at y = 0.5.
    InstallImageDecoder(DecodeImageFile);
    const ScratchFolder folder;
    const std::string path = folder.File("plan.png");
    WriteFile(path, MakeDrawing(40, 30, [](int column, int row) { return row == 10 && column >= 10 && column < 30; }));
    Importer& plan = *building.importers.emplace_back(building.CreateChild<Importer>());
    ASSERT_TRUE(plan.loadFile(path, IMPORT_ANY, false));
    ASSERT_TRUE(plan.setSize(4.0));
    Click(-0.45, 0.45);
    ASSERT_EQ(building.barriers.size(), 1U);
    const std::vector<Vec3> corners = Corners(*building.barriers.front());
    ASSERT_EQ(corners.size(), 2U);
    EXPECT_DOUBLE_EQ(corners[0].x, -1.1);
    EXPECT_DOUBLE_EQ(corners[0].y, 0.5);
    EXPECT_DOUBLE_EQ(corners[1].x, 1.0);
    EXPECT_DOUBLE_EQ(corners[1].y, 0.5);
    EXPECT_EQ(building.currentBarrier, nullptr);
    InstallImageDecoder(nullptr);
}

TEST_F(Editing, PointsSnapToTheElementsGrid) {
    for (const auto& [gapM, x, snapped] : {std::tuple{0.5, 1.3, 1.5}, {0.5, -1.3, -1.5}, {0.0001, 1.3, 1.3}}) {
        ApplySettings(building, {{PN_SNSIZ, gapM}});
        Command(EDIT_ADD_BARRIER);
        Click(x, 2.2);
        Click(x, 4.0);
        const Vec3 first = Corners(*building.barriers.back()).front();
        EXPECT_NEAR(first.x, snapped, 1e-12) << gapM << " " << x;
        EXPECT_NEAR(first.y, gapM == 0.5 ? 2.0 : 2.2, 1e-12);
    }
}

TEST_F(Editing, TheNearestWallIsMeasuredToItsSegmentAndAClickOnItCounts) {
    // Worked out on paper: (2, 0.1) lies 0.1 from the first wall and 0.9 from the second; (5, 2) lies 2 from the
    // first, 1.41 from the second's end and 1.3 from a wall at y = 3.3; (11, 0) lies 1 from the first wall's end and
    // 1.1 from a wall at x = 12.1.
    const std::vector<std::tuple<double, double, int>> clicks = {{2, 0.1, 0}, {2, 0, 0},  {2, 0.9, 1},
                                                                 {5, 2, 2},   {11, 0, 0}, {12, 0, 3}};
    for (const auto& [x, y, expected] : clicks) {
        Wall(0, 0, 10, 0);
        Wall(0, 1, 4, 1);
        Wall(0, 3.3, 10, 3.3);
        Wall(12.1, -5, 12.1, 5);
        const std::vector<Barrier*> walls = building.barriers;
        Command(EDIT_BUILDING_EDIT_BARRIER);
        Press(x, y);
        EXPECT_EQ(Renderable::selectedObject, walls[expected]) << x << ", " << y;
        EXPECT_EQ(Renderable::selectedResponse, SELECTED_FOR_EDITING);

        Command(EDIT_BUILDING_REMOVE_BARRIER);
        Click(x, y);
        EXPECT_EQ(std::ranges::find(building.barriers, walls[expected]), building.barriers.end());
        EXPECT_EQ(building.barriers.size(), 3U);
        for (Barrier* wall : std::vector(building.barriers))
            building.RemoveChild(wall, true);
    }
}

TEST_F(Editing, ARemovedWallTakesItsFacesAndVolumes) {
    ApplySettings(building, {{PN_THICKNESS, 0.3}});
    const std::size_t faces = building.interfaces.size();
    const std::size_t volumes = building.volumes.size();
    Wall(0, 0, 10, 0);
    ASSERT_GT(building.interfaces.size(), faces);
    ASSERT_GT(building.volumes.size(), volumes);
    Command(EDIT_TAKE_BARRIER);
    Click(5, 0);
    EXPECT_TRUE(building.barriers.empty());
    EXPECT_EQ(building.interfaces.size(), faces);
    EXPECT_EQ(building.volumes.size(), volumes);
    EXPECT_EQ(building.currentBarrier, nullptr);
}

TEST_F(Editing, MovingAWallPointRebuildsTheWall) {
    Wall(0, 0, 10, 0);
    Wall(20, 0, 30, 0);
    Command(EDIT_BUILDING_MOVE_BARRIER);
    Click(10, 0); // exactly on a corner
    EXPECT_EQ(Corners(*building.barriers[0]), (std::vector<Vec3>{{0, 0, 0}, {10, 0, 0}}));
    Click(12, 3);
    EXPECT_EQ(Corners(*building.barriers[0]), (std::vector<Vec3>{{0, 0, 0}, {12, 3, 0}}));
    EXPECT_EQ(Corners(*building.barriers[1]), (std::vector<Vec3>{{20, 0, 0}, {30, 0, 0}}));
}

TEST_F(Editing, ChangingAWallGivesItTheElementsWallParameters) {
    Wall(0, 0, 10, 0);
    ApplySettings(building, {{PN_BARHGT, 5.5}, {PN_MED, "Glass (ITU)"}});
    Command(EDIT_BUILDING_CHANGE_BARRIER);
    Click(3, 0.5);
    const Barrier& wall = *building.barriers.front();
    EXPECT_EQ(wall.GetParameterValueOr(PN_BARHGT, 0.0), 5.5);
    EXPECT_EQ(wall.GetParameterValueOr(PN_MED, std::string()), "Glass (ITU)");
    EXPECT_EQ(wall.Medium(), "Glass (ITU)");
    EXPECT_EQ(wall.barrierHeight, 5.5) << "built again from them";
}

TEST_F(Editing, SourcesAreAddedMovedAndRemovedOnTheTraceLayer) {
    // A two-dimensional building traces at its layer height of 0.3 m.
    Command(EDIT_BUILDING_ADD_SOURCE);
    Click(0, 0);
    Click(5, 0);
    ASSERT_EQ(building.sources.size(), 2U);
    ExpectAt(PositionOf(*building.sources[0]), {0, 0, 0.3});
    ExpectAt(PositionOf(*building.sources[1]), {5, 0, 0.3});

    EMSource* second = building.sources[1];
    Command(EDIT_BUILDING_MOVE_SOURCE);
    Click(4, 1);
    ExpectAt(PositionOf(*second), {4, 1, 0.3});

    EMSource* first = building.sources[0];
    Command(EDIT_BUILDING_REMOVE_SOURCE);
    Click(0, 0); // exactly on the first
    EXPECT_EQ(building.sources, std::vector<EMSource*>{second});
    EXPECT_NE(first, nullptr);
    Click(9, 9, GUI_TRANSITION_CLICKRIGHT);
    EXPECT_EQ(building.editMode, EDITMODE_NONE);
}

TEST_F(Editing, AMovedTestPointIsEvaluatedWhereItNowIs) {
    ApplySettings(building, {{PN_RXHGT, 1.5}, {PN_TRACEDIM, NUM_DIM_3D}});
    Command(EDIT_BUILDING_ADD_TEST_POINT);
    Click(2, 2);
    ASSERT_EQ(building.testPoints.size(), 1U);
    TestPoint& point = *building.testPoints.front();
    ExpectAt(Vec3(point.GetCentre()), {2, 2, 1.5});

    Command(EDIT_BUILDING_MOVE_TEST_POINT);
    Click(6, -1);
    ExpectAt(Vec3(point.GetCentre()), {6, -1, 0});

    Command(EDIT_BUILDING_REMOVE_TEST_POINT);
    Click(6, -1);
    EXPECT_TRUE(building.testPoints.empty());
}

TEST_F(Editing, SelectingToolsPickTheNearerOfSourceAndWall) {
    Renderable::selectedObject = nullptr;
    Command(EDIT_SELECTION_TO_SCRATCH);
    Click(1, 1);
    EXPECT_EQ(Renderable::selectedObject, nullptr);
    EXPECT_EQ(Renderable::selectedResponse, SELECTED_NOTHING);

    Wall(0, 0, 10, 0);
    Command(EDIT_BUILDING_ADD_SOURCE);
    Click(5, 3);
    for (const auto& [command, response] : {std::pair{EDIT_SELECTION_TO_SCRATCH, SELECTED_TO_SCRATCH},
                                            {EDIT_SCRATCH_TO_SELECTION, SELECTED_FROM_SCRATCH},
                                            {EDIT_SELECT_IN_DATA_TREE, SELECTED_IN_DATA_TREE}}) {
        Command(command);
        Press(5, 1);
        EXPECT_EQ(Renderable::selectedObject, building.barriers.front());
        EXPECT_EQ(Renderable::selectedResponse, response);
        Click(5, 2.5);
        EXPECT_EQ(Renderable::selectedObject, building.sources.front());
    }

    Command(EDIT_EDIT_BUILDING);
    Press(40, 40);
    EXPECT_EQ(Renderable::selectedObject, &building);
    EXPECT_EQ(Renderable::selectedResponse, SELECTED_FOR_EDITING);
}

TEST_F(Editing, WayLinesTakeTheSmallestFreeNumber) {
    Command(EDIT_BUILDING_ADD_TEST_POINT);
    Click(0, 0);
    for (int line = 0; line < 2; ++line) {
        Command(EDIT_BUILDING_ADD_WAYLINE);
        Click(0, line);
        Click(10, line);
        Click(10, line + 5);
        Click(99, 99, GUI_TRANSITION_CLICKRIGHT);
    }
    ASSERT_EQ(building.wayLines.size(), 2U);
    EXPECT_EQ(building.wayLines[0]->GetName(), "WayLine_1");
    EXPECT_EQ(building.wayLines[1]->GetName(), "WayLine_2");
    EXPECT_EQ(building.wayLines[1]->points.size(), 3U);
    EXPECT_EQ(building.currentWayLine, nullptr);
    const Parameter* route = building.testPoints.front()->GetParameterp(PN_ONWLNE);
    ASSERT_NE(route, nullptr);
    std::vector<std::string> offered;
    bool editable = false;
    route->GetValueOptions(offered, editable);
    EXPECT_EQ(offered, (std::vector<std::string>{"WayLine_1", "WayLine_2"}));
}

// Test points read their route from one value that they share until one changes it.
TEST_F(Editing, AWayLineIsOfferedOnceToEachTestPointThatThereIsAndToNoLaterOne) {
    Command(EDIT_BUILDING_ADD_TEST_POINT);
    Click(0, 0);
    Click(5, 0);
    Command(EDIT_BUILDING_ADD_WAYLINE);
    Click(0, 1);
    Click(10, 1);
    Click(99, 99, GUI_TRANSITION_CLICKRIGHT);
    Command(EDIT_BUILDING_ADD_TEST_POINT);
    Click(0, 5);
    ASSERT_EQ(building.testPoints.size(), 3U);
    const auto offered = [](const Parameter* route) {
        std::vector<std::string> texts;
        bool editable = false;
        if (route)
            route->GetValueOptions(texts, editable);
        return texts;
    };
    const std::vector<std::string> line{"WayLine_1"};
    EXPECT_EQ(offered(building.testPoints[0]->GetParameterp(PN_ONWLNE)), line);
    EXPECT_EQ(offered(building.testPoints[1]->GetParameterp(PN_ONWLNE)), line);
    Parameter unoffered;
    unoffered.setParName(PN_ONWLNE);
    EXPECT_EQ(offered(building.testPoints[2]->GetParameterp(PN_ONWLNE)), offered(&unoffered));
}

std::vector<Vec3> Corners(const std::vector<Coordinates*>& points) {
    std::vector<Vec3> corners;
    for (const Coordinates* point : points)
        corners.emplace_back(*point);
    return corners;
}

TEST_F(Editing, BlocksAreOutlinedPlacedMovedAndRemovedWhole) {
    Command(EDIT_CITY_OUTLINE_BLOCK);
    Click(0, 0);
    Click(10, 0);
    Click(10, 10);
    Click(50, 50, GUI_TRANSITION_CLICKRIGHT);
    Click(30, 30);
    ASSERT_EQ(building.cityParts.size(), 2U);
    EXPECT_EQ(Corners(building.cityParts[0]->points), (std::vector<Vec3>{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}));
    EXPECT_EQ(building.cityParts[1]->points.size(), 1U);
    building.RemoveChild(building.cityParts[1], true);

    const std::size_t faces = building.interfaces.size();
    ApplySettings(building, {{PN_BLKSZE, 20.0}, {PN_SHAPRATIO1, 1.0}, {PN_SHAPRATIO2, 2.0}});
    Command(EDIT_CITY_ADD_BLOCK);
    Click(100, 50);
    ASSERT_EQ(building.cityParts.size(), 2U);
    CityPart& block = *building.cityParts[1];
    EXPECT_EQ(Corners(block.points), (std::vector<Vec3>{{90, 30, 0}, {90, 70, 0}, {110, 70, 0}, {110, 30, 0}}));
    EXPECT_GT(building.interfaces.size(), faces);

    Command(EDIT_CITY_MOVE_BLOCK);
    Click(95, 35); // nearest to the block's first corner
    EXPECT_EQ(Corners(block.points), (std::vector<Vec3>{{95, 35, 0}, {95, 75, 0}, {115, 75, 0}, {115, 35, 0}}));

    const std::size_t withBlock = building.interfaces.size();
    Command(EDIT_CITY_REMOVE_BLOCK);
    Click(95, 35);
    EXPECT_EQ(building.cityParts.size(), 1U);
    EXPECT_LT(building.interfaces.size(), withBlock);
}

TEST_F(Editing, ATunnelIsDrawnUntilARightClick) {
    Command(EDIT_CITY_ADD_TUNNEL);
    Click(0, 0);
    Click(10, 0);
    Click(50, 50, GUI_TRANSITION_CLICKRIGHT);
    ASSERT_EQ(building.tunnels.size(), 1U);
    EXPECT_EQ(Corners(building.tunnels[0]->points), (std::vector<Vec3>{{0, 0, 0}, {10, 0, 0}}));
    // One section: two side walls, a floor and a ceiling.
    EXPECT_EQ(building.tunnels[0]->interfaces().size(), 4U);
    EXPECT_EQ(building.currentTunnel, nullptr);
}

TEST_F(Editing, RandomEditsLeaveNothingThatPointsToARemovedObject) {
    std::mt19937 random(12);
    std::uniform_real_distribution<double> coordinate(0, 20);
    const int commands[] = {EDIT_ADD_BARRIER,
                            EDIT_BUILDING_LINKED_BARRIER,
                            EDIT_BUILDING_MOVE_BARRIER,
                            EDIT_BUILDING_CHANGE_BARRIER,
                            EDIT_TAKE_BARRIER,
                            EDIT_BUILDING_ADD_SOURCE,
                            EDIT_BUILDING_MOVE_SOURCE,
                            EDIT_BUILDING_CHANGE_SOURCE,
                            EDIT_BUILDING_REMOVE_SOURCE,
                            EDIT_BUILDING_ADD_TEST_POINT,
                            EDIT_BUILDING_MOVE_TEST_POINT,
                            EDIT_BUILDING_REMOVE_TEST_POINT,
                            EDIT_SELECTION_TO_SCRATCH,
                            EDIT_BUILDING_ADD_WAYLINE};
    for (int step = 0; step < 300; ++step) {
        Command(commands[random() % std::size(commands)]);
        for (int click = 0; click < 3; ++click)
            Click(coordinate(random), -coordinate(random),
                  random() % 4 == 0 ? GUI_TRANSITION_CLICKRIGHT : GUI_TRANSITION_CLICKLEFT);
        if (step % 50 == 49) {
            EXPECT_EQ(floor.Run(), CalculationOutcome::Complete);
        }
    }
    for (const Interface* face : building.interfaces)
        EXPECT_TRUE(building.IsChild(face));
    for (const Barrier* wall : building.barriers)
        EXPECT_TRUE(building.IsChild(wall));
}

} // namespace
