#include "engine/evaluation/SimEvaluation.h"
#include "engine/geometry/Layout.h"
#include "engine/geometry/Translation.h"
#include "engine/propagation/TestPoint.h"
#include "engine/scene/OpticElement.h"
#include "engine/structures/SystemObject.h"
#include "engine/structures/WayLine.h"

#include <gtest/gtest.h>

namespace {

/// A building with a way line from (3, 0) to (3, 4) and a test point that starts at the origin.
struct Travel {
    Travel() {
        element = driver.startNewSystem(PV_TYPE_BUILDING);
        EXPECT_NE(element, nullptr);
        const Coordinates origin(0.0, 0.0, 0.0);
        point = dynamic_cast<TestPoint*>(SimObject::GetObjectGlobally(element->NewTestPoint(&origin)));
        WayLine& way = *element->CreateChild<WayLine>();
        element->wayLines.push_back(&way);
        way.SetName("path");
        way.AddPoint(Coordinates(3.0, 0.0, 0.0));
        way.AddPoint(Coordinates(3.0, 4.0, 0.0));
        point->SetParameterValue(PN_ONWLNE, std::string("path"));
        point->SetParameterValue(PN_SPD, 1.0);
        point->SetParameterValue(PN_DLY, 0.3);
    }
    ~Travel() { SimObject::SetTime(0); }

    Vec3 Centre() const { return Vec3(point->GetCentre()); }

    SimEvaluation driver;
    OpticElement* element = nullptr;
    TestPoint* point = nullptr;
};

bool Near(const Vec3& a, const Vec3& b) {
    return Length(a - b) < 1e-9;
}

TEST(SimulationTime, TestPointsWalkTheirWayLineAtTheirSpeedAfterTheirDelay) {
    Travel travel;
    ASSERT_NE(travel.point, nullptr);
    const struct {
        double time;
        Vec3 centre;
    } cases[] = {{0.2, {0, 0, 0}}, {5, {3, 2, 0}}, {10, {3, 4, 0}}, {0.3, {0, 0, 0}}, {0.5, {0.5, 0, 0}}};
    for (const auto& c : cases) {
        EXPECT_TRUE(travel.driver.SetTime(c.time));
        EXPECT_EQ(SimObject::simTime, c.time);
        const Vec3 centre = travel.Centre();
        EXPECT_TRUE(Near(centre, c.centre)) << "at " << c.time << " s: " << centre.x << ", " << centre.y;
    }
}

TEST(SimulationTime, AnObjectThatNamesNoWayLineStaysWhereItIs) {
    Travel travel;
    travel.driver.SetTime(5);
    // The element's test point, not a way line, has the name now.
    travel.point->SetParameterValue(PN_ONWLNE, travel.point->GetName());
    EXPECT_TRUE(travel.driver.SetTime(10));
    EXPECT_TRUE(Near(travel.Centre(), {3, 2, 0}));
    travel.point->SetParameterValue(PN_ONWLNE, std::string("nothing of that name"));
    EXPECT_TRUE(travel.driver.SetTime(0.1));
    EXPECT_TRUE(Near(travel.Centre(), {3, 2, 0}));

    SimEvaluation empty;
    EXPECT_FALSE(empty.SetTime(2.0));
    EXPECT_EQ(SimObject::simTime, 2.0);
}

TEST(SimulationTime, SystemObjectsWalkTooAndTurnAlongTheirStretch) {
    Travel travel;
    SystemObject& object = *travel.element->CreateChild<SystemObject>();
    travel.element->systemObjects.push_back(&object);
    object.GetLayout()->ReceiveAction("translate", {}, -1);
    object.dropPoint.SetValues(0.0, 0.0, 0.0);
    object.orientation.SetValues(0.6, 0.8, 0.0);
    object.SetParameterValue(PN_ONWLNE, std::string("path"));
    object.SetParameterValue(PN_SPD, 2.0);
    object.SetParameterValue(PN_DLY, 1.0);

    const struct {
        double time;
        Vec3 position;
        Vec3 orientation;
    } cases[] = {{0.5, {0, 0, 0}, {0.6, 0.8, 0}},
                 {1.0, {0, 0, 0}, {0.6, 0.8, 0}},
                 {1.25, {2.5, 0, 0}, {1, 0, 0}},
                 {2.5, {3, 2, 0}, {0, 1, 0}},
                 {9.0, {3, 4, 0}, {0, 1, 0}}};
    for (const auto& c : cases) {
        EXPECT_TRUE(travel.driver.SetTime(c.time));
        EXPECT_TRUE(Near(Vec3(object.GetLayout()->translation->coord), c.position)) << c.time;
        EXPECT_TRUE(Near(Vec3(object.orientation), c.orientation)) << c.time;
    }
}

} // namespace
