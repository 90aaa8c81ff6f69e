// A scene drawn with the mouse against the same scene made from its coordinates, saved and loaded by another driver.

#include "engine/evaluation/TestFloor_test.h"
#include "engine/geometry/Layout.h"
#include "engine/propagation/EMSource.h"
#include "engine/scene/ElementClicks_test.h"
#include "engine/structures/Barrier.h"
#include "engine/structures/Tunnel.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    std::vector<std::vector<Vec3>> walls;
    std::vector<std::vector<Vec3>> tunnels;
    std::vector<Vec3> sources;
    std::vector<Vec3> testPoints;
    std::optional<double> powerDbm;
    std::map<std::string, std::string> exported; ///< The files, by name.
};

/// Runs the building, exports the results into a home of its own and reads everything back.
Outcome RunAndRead(TestFloor& floor) {
    Outcome outcome;
    OpticElement& building = *floor.driver.GetSystem();
    for (const Barrier* wall : building.barriers) {
        auto& corners = outcome.walls.emplace_back();
        for (const auto& corner : wall->points)
            corners.emplace_back(*corner);
    }
    for (const Tunnel* tunnel : building.tunnels) {
        auto& axis = outcome.tunnels.emplace_back();
        for (const Coordinates* point : tunnel->points)
            axis.emplace_back(*point);
    }
    for (const EMSource* source : building.sources)
        outcome.sources.emplace_back(source->GetLayout()->translation->coord);
    for (const TestPoint* point : building.testPoints)
        outcome.testPoints.emplace_back(point->GetLayout()->translation->coord);

    EXPECT_EQ(floor.Run(), CalculationOutcome::Complete);
    outcome.powerDbm = building.testPoints.empty() ? std::nullopt : TestFloor::PowerDbm(building.testPoints.front());

    const ScratchFolder home;
    const std::string earlierHome = std::getenv("HOME");
    setenv("HOME", home.Path().c_str(), 1);
    EXPECT_TRUE(floor.driver.ExportSimResults());
    setenv("HOME", earlierHome.c_str(), 1);
    for (const fs::directory_entry& file : fs::directory_iterator(home.Path())) {
        std::ifstream in(file.path());
        outcome.exported[file.path().filename()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return outcome;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void ExpectNear(const std::vector<Vec3>& points, const std::vector<Vec3>& expected) {
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].x, expected[i].x, 1e-9);
        EXPECT_NEAR(points[i].y, expected[i].y, 1e-9);
        EXPECT_NEAR(points[i].z, expected[i].z, 1e-9);
    }
}

class Drawing {
public:
    explicit Drawing(OpticElement& building) : m_building(building) {}

    void Command(int command) { m_building.ReceiveAction("", ACTSRC_VIEW_3D, command); }
    void Click(double x, double y, int kind = GUI_TRANSITION_CLICKLEFT) { ClickAt(m_building, x, y, kind); }

private:
    OpticElement& m_building;
};

TEST(DrawnScene, GivesTheSceneThePowerAndTheFilesOfTheSameSceneLoadedFromAFile) {
    // The building's trace layer lies at 0.3 m, where sources and test points of a two-dimensional trace go.
    const std::vector<std::vector<Vec3>> walls = {{{4, 0, 0}, {4, -10, 0}}, {{12, 0, 0}, {12, -6, 0}}};
    const std::vector<std::vector<Vec3>> tunnels = {{{14, -2, 0}, {19, -2, 0}}};
    const Vec3 source(2, -5, 0.3);
    const Vec3 testPoint(17, -8, 0.3);

    Outcome drawn;
    {
        TestFloor floor;
        ApplySettings(floor.building, {{PN_SNSIZ, 0.0}});
        Drawing drawing(floor.building);
        drawing.Command(EDIT_BUILDING_ADD_BARRIER);
        for (const double x : {4.0, 8.0, 12.0}) {
            drawing.Click(x, 0);
            drawing.Click(x, -10);
        }
        drawing.Command(EDIT_CITY_ADD_TUNNEL);
        drawing.Click(14, -2);
        drawing.Click(19, -2);
        drawing.Click(0, 0, GUI_TRANSITION_CLICKRIGHT);
        drawing.Command(EDIT_BUILDING_MOVE_BARRIER);
        drawing.Click(12, -6);
        drawing.Command(EDIT_BUILDING_REMOVE_BARRIER);
        drawing.Click(8.1, -5);
        drawing.Command(EDIT_BUILDING_ADD_SOURCE);
        drawing.Click(source.x, source.y);
        drawing.Command(EDIT_BUILDING_ADD_TEST_POINT);
        drawing.Click(testPoint.x, testPoint.y);
        drawn = RunAndRead(floor);
    }

    const ScratchFolder folder;
    {
        TestFloor floor;
        for (const auto& wall : walls) {
            APIEvent event(APIEVENT_NEWBARRIER);
            for (const Vec3& corner : wall)
                event.points.emplace_back(corner.x, corner.y, corner.z);
            floor.building.ReceiveAPIEvent(&event);
        }
        Tunnel& tunnel = *floor.building.tunnels.emplace_back(floor.building.CreateChild<Tunnel>());
        for (const Vec3& point : tunnels.front())
            tunnel.AddPoint(Coordinates(point.x, point.y, point.z));
        for (const eParamName name : {PN_MED, PN_BARBSE, PN_BARHGT, PN_THICKNESS, PN_BARREFMDL, PN_BARREFSPAR,
                                      PN_BARREFALPAR, PN_BARTRNMDL, PN_BARLOSMDL, PN_BARDIFMDL, PN_BARDIFANGDEP,
                                      PN_BARDIFEXP, PN_RAYGAP, PN_DIFFANG, PN_SHOW, PN_WHOWAS, PN_COLOR, PN_BRGHT})
            Component::PassParameter(name, &floor.building, &tunnel);
        OpticElement::passLossValues(floor.building.wallResponses.get(), &tunnel.responses());
        tunnel.QuickSetToChildren(true);
        const Coordinates sourceAt(source.x, source.y, source.z);
        floor.building.NewEMSource(&sourceAt);
        const Coordinates pointAt(testPoint.x, testPoint.y, testPoint.z);
        floor.building.NewTestPoint(&pointAt);
        SimulationDocument& document = *floor.driver.GetWorkingDocument();
        document.SetFileDir(folder.Path());
        document.SetFileName("scene.xml");
        ASSERT_TRUE(floor.driver.DocumentsToSourceFiles());
    }

    TestFloor loaded;
    SimulationDocument& document = *loaded.driver.GetWorkingDocument();
    document.SetFileDir(folder.Path());
    document.SetFileName("scene.xml");
    ASSERT_TRUE(loaded.driver.SourceFilesToDocuments());
    ASSERT_TRUE(loaded.driver.DocumentsToData());
    const Outcome fromFile = RunAndRead(loaded);

    ASSERT_EQ(drawn.walls.size(), walls.size());
    for (std::size_t wall = 0; wall < walls.size(); ++wall) {
        ExpectNear(drawn.walls[wall], walls[wall]);
        ExpectNear(fromFile.walls[wall], walls[wall]);
    }
    ASSERT_EQ(drawn.tunnels.size(), 1U);
    ExpectNear(drawn.tunnels.front(), tunnels.front());
    ASSERT_EQ(fromFile.tunnels.size(), 1U);
    ExpectNear(fromFile.tunnels.front(), tunnels.front());
    ExpectNear(drawn.sources, {source});
    ExpectNear(fromFile.sources, {source});
    ExpectNear(drawn.testPoints, {testPoint});
    ExpectNear(fromFile.testPoints, {testPoint});

    ASSERT_TRUE(drawn.powerDbm.has_value());
    EXPECT_EQ(drawn.powerDbm, fromFile.powerDbm);
    ASSERT_EQ(drawn.exported.size(), 4U);
    for (const auto& [name, text] : drawn.exported) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fromFile.exported.contains(name));
        std::vector<std::string> lines = Lines(text);
        std::vector<std::string> loadedLines = Lines(fromFile.exported.at(name));
        // Beams follow the order in which the surfaces were made, which editing changes; their rays do not.
        if (name == "Kestrane_export_allRays.csv") {
            std::ranges::sort(lines);
            std::ranges::sort(loadedLines);
        }
        ASSERT_EQ(lines.size(), loadedLines.size());
        for (std::size_t line = 0; line < lines.size(); ++line)
            ASSERT_EQ(lines[line], loadedLines[line]) << "line " << line;
    }
}

} // namespace
