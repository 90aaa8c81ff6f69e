#include "engine/geometry/Layout.h"
#include "engine/geometry/TrackEvent.h"
#include "engine/geometry/Tracking.h"
#include "engine/propagation/Detection.h"
#include "engine/surfaces/Aperture.h"
#include "engine/surfaces/ContinuedRays.h"
#include "engine/surfaces/Near_test.h"
#include "engine/surfaces/Scene_test.h"
#include "engine/surfaces/SurfaceModel.h"
#include "engine/surfaces/SurfaceShape.h"

#include <random>

namespace {

class InterfaceTest : public testing::Test, protected SurfaceScene {
protected:
    /// The top or bottom face of a wall 0.2 m thick along the x axis from 0 to 4.
    Interface& AddFootprint(double level) {
        Interface& face = Add(PV_TYPE_APERTURE_FUNCTION, {{0, 0, 0}, {4, 0, 0}});
        Set(face, PN_APSHAP, PV_APERTURE_POINTS_WIDTH);
        Set(face, PN_WID, 0.2);
        Set(face, PN_SURFSHAP, PV_SURFACE_FLAT);
        Set(face, PN_SURFOFFSET, level);
        face.QuickSetToChildren(true);
        return face;
    }

    Interface& AddSlabFace(double level) {
        Interface& face = Add(PV_TYPE_POLYGON_FACE, {{0, 0, level}, {0, 2, level}, {2, 2, level}, {2, 0, level}});
        Set(face, PN_SURFOFFSET, level);
        face.QuickSetToChildren(true);
        return face;
    }

    Interface& AddSquareRing() {
        Interface& ring = AddPlate(PV_APERTURE_SQUARE, 4, 1);
        Set(ring, PN_APSIZEIN, 2.0);
        Set(ring, PN_APSIZEOUT, 4.0);
        ring.QuickSetToChildren(true);
        return ring;
    }
};

TEST_F(InterfaceTest, EveryKindIsHitWhereItIsAlsoAfterATransformation) {
    Interface& window = AddWall({5, -2, 0}, {5, 2, 0}, 1.0, 1.2);
    Interface& ell = Add(PV_TYPE_POLYGON_FACE, {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}});
    Set(ell, PN_HEIGHT, 2.0);
    Interface& square = AddPlate(PV_APERTURE_SQUARE, 2, 3);
    Interface& disc = AddPlate(PV_APERTURE_CIRCLE, 2, 3);
    Interface& ring = AddSquareRing();
    Interface& thickWall = AddBand(AddFootprint(3), AddFootprint(0));
    Interface& slabSide = AddBand(AddSlabFace(2), AddSlabFace(2.3));
    Interface& tube = AddBand(AddPlate(PV_APERTURE_SQUARE, 2, 0), AddPlate(PV_APERTURE_SQUARE, 2, 5));
    Interface& cube = AddClosed(PV_SURFACE_CUBE, 10);
    Interface& sphere = AddClosed(PV_SURFACE_SPHERICAL, 10);
    const struct {
        Interface& interface;
        Vec3 from;
        Vec3 along;
        double distance;
    } cases[] = {
        {window, {0, 0, 1.1}, unitX, 5},
        {window, {0, 0, 2.1}, unitX, 5},
        {window, {0, 0, 0.9}, unitX, noHit},
        {window, {0, 0, 2.3}, unitX, noHit},
        {window, {5, 0, 1.5}, unitX, noHit},
        {window, {5, -3, 1.5}, unitY, noHit},
        {ell, {0.5, 1.5, 0}, unitZ, 2},
        {ell, {1.5, 0.5, 0}, unitZ, 2},
        {ell, {1.2, 1.2, 0}, unitZ, noHit},
        {square, {0.9, 0.9, 0}, unitZ, 3},
        {disc, {0.9, 0.9, 0}, unitZ, noHit},
        {disc, {0.7, 0.7, 0}, unitZ, 3},
        {ring, {1.5, 0, 0}, unitZ, 1},
        {ring, {0.5, 0, 0}, unitZ, noHit},
        {thickWall, {2, -1, 1}, unitY, 0.9},
        {thickWall, {-1, 0, 0}, unitX, 0.9},
        {thickWall, {2, -1, 3.1}, unitY, noHit},
        {slabSide, {-1, 1, 2.1}, unitX, 1},
        {tube, {0, 0.3, 4}, unitX, 1},
        {cube, {1, 1, 1}, -unitY, 6},
        {sphere, {0, 3, 0}, unitX, 4},
        {AddWall({1, 0, 0}, {1, 0, 0}), {0, 0, 1}, unitX, noHit},
        {Add(PV_TYPE_POINT_POINT_HEIGHT), {0, 0, 0}, unitX, noHit},
        {Add(PV_TYPE_APERTURE_EXTEND), {0, 0, 0}, unitX, noHit},
    };
    for (int run = 0; run < 2; ++run) {
        for (const auto& each : cases) {
            EXPECT_NEAR(each.interface.TestRayHit(MakeRay(each.from, each.along).get(), noLimit), each.distance, 1e-9)
                << "case " << &each - cases << " in run " << run;
        }
        root.ApplyTransformation(true);
    }
    EXPECT_TRUE(window.CheckForExactPointSet());
    EXPECT_EQ(window.meshGroups.size(), 1u);
}

TEST_F(InterfaceTest, APlateMovesWithItsLayout) {
    Interface& square = AddPlate(PV_APERTURE_SQUARE, 2, 3);
    EXPECT_NEAR(square.TestHitDistance({0, 0, 0}, unitZ), 3, 1e-9);
    square.GetLayout()->setToCentre(Coordinates(10, 0, 1));
    square.ApplyTransformation(true);
    EXPECT_EQ(square.TestHitDistance({0, 0, 0}, unitZ), noHit);
    EXPECT_NEAR(square.TestHitDistance({10, 0, 0}, unitZ), 4, 1e-9);
}

TEST_F(InterfaceTest, AMeshThatCannotBeBuiltIsTriedAgainOnlyAfterTheGeometryChanges) {
    Interface& bottom = AddPlate(PV_APERTURE_SQUARE, 2, 0);
    Interface& tube = AddBand(bottom, AddPlate(PV_APERTURE_SQUARE, 2, 5));
    // Without a surface under its aperture, the bottom's rim cannot be found, and the tube's mesh fails.
    SurfaceShape* const surface = std::exchange(bottom.aperture->surfaceShape, nullptr);
    EXPECT_EQ(tube.TestHitDistance({-3, 0.5, 2}, unitX), noHit);
    const std::uint64_t revision = tube.MeshRevision();
    for (int test = 0; test < 3; ++test) {
        EXPECT_EQ(tube.TestHitDistance({-3, 0.5, 2}, unitX), noHit);
        EXPECT_FALSE(tube.PrepareMesh());
    }
    // Each attempt would hand the index a mesh of its own, and so a tree to build.
    EXPECT_EQ(tube.MeshRevision(), revision);
    EXPECT_FALSE(tube.HasExactPointSet());

    bottom.aperture->surfaceShape = surface;
    root.ApplyTransformation(true);
    EXPECT_TRUE(tube.PrepareMesh());
    EXPECT_NE(tube.MeshRevision(), revision);
    EXPECT_NEAR(tube.TestHitDistance({-3, 0.5, 2}, unitX), 2, 1e-9);
}

TEST_F(InterfaceTest, AWallOfTwoPointsIsTwoRectanglesOfTwoTrianglesEachWayAlongIt) {
    const Vec3 from = {0.3, -1.7, 0};
    const Vec3 to = {4.1, 2.9, 0};
    Interface& wall = AddWall(from, to, 0.4, 2.6);
    ASSERT_TRUE(wall.PrepareMesh());
    ASSERT_EQ(wall.meshGroups.size(), 1u);
    const Vec3 foot = 0.4 * unitZ;
    const Vec3 top = (0.4 + 2.6) * unitZ;
    // Each way: from the near top corner to the far foot, over the far top corner and over the near foot.
    const MeshElement expected[] = {
        {wall.GetSimObjectID(), from + top, to + top, to + foot},
        {wall.GetSimObjectID(), from + top, from + foot, to + foot},
        {wall.GetSimObjectID(), to + top, from + top, from + foot},
        {wall.GetSimObjectID(), to + top, to + foot, from + foot},
    };
    const std::span<const MeshElement> made = wall.meshGroups.front().Elements();
    ASSERT_EQ(made.size(), std::size(expected));
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i].Corners(), expected[i].Corners()) << i;
        EXPECT_EQ(made[i].edge1, expected[i].edge1) << i;
        EXPECT_EQ(made[i].edge2, expected[i].edge2) << i;
        EXPECT_EQ(made[i].centroid, expected[i].centroid) << i;
        EXPECT_EQ(made[i].normal, expected[i].normal) << i;
        EXPECT_EQ(made[i].boundRadius, expected[i].boundRadius) << i;
        EXPECT_EQ(made[i].ownerId, wall.GetSimObjectID()) << i;
        // The diagonal is no edge of the wall, and the way back repeats the way there.
        EXPECT_EQ(made[i].diffractEdges, (std::array{true, true, false})) << i;
        EXPECT_EQ(made[i].repeatsFace, i >= 2) << i;
    }
}

TEST_F(InterfaceTest, TheVerticalProbeFindsWhatTheTestsDownAndUpFindToTheBit) {
    // Tilted triangles in groups of their own, some of them on top of each other, with lines through their corners.
    struct Scatter : SurfaceModel {
        std::vector<Object> PlacedObjects() override {
            std::mt19937 random(11);
            std::uniform_real_distribution<double> coordinate(-3, 3);
            std::vector<Object> objects(3);
            for (int i = 0; i < 150; ++i) {
                const std::array<Vec3, 3> triangle = {Vec3(coordinate(random), coordinate(random), coordinate(random)),
                                                      Vec3(coordinate(random), coordinate(random), coordinate(random)),
                                                      Vec3(coordinate(random), coordinate(random), coordinate(random))};
                objects[i % 3].push_back(triangle);
                if (i % 10 == 0)
                    objects[(i + 1) % 3].push_back(triangle);
            }
            corners.clear();
            for (const Object& object : objects) {
                for (const auto& triangle : object)
                    corners.insert(corners.end(), triangle.begin(), triangle.end());
            }
            return objects;
        }
        bool ToRenderData(ObjectRenderData*) override { return true; }
        std::vector<Vec3> corners;
    } scatter;
    Interface& imported = Add(PV_NONE);
    imported.SetModel(&scatter);
    Interface& ell = Add(PV_TYPE_POLYGON_FACE, {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}});
    Set(ell, PN_HEIGHT, 2.0);
    // Walls, which the probe passes over, along an axis and aslant, from below the floor, upside down, and closed
    // around a room whose corners lie at different levels.
    Interface& room = Add(PV_TYPE_POINT_POINT_HEIGHT, {{-1, -1, 0.5}, {1, -1, 0}, {1, 1, 0.25}, {-1, 1, 0}});
    Set(room, PN_BASE, 0.3);
    Set(room, PN_HEIGHT, 2.0);
    Interface* const walls[] = {&AddWall({-2, -1, 0}, {2, 1, 0}), &AddWall({0, 0, 0}, {3, 0, 0}, -1, 2),
                                &AddWall({1, -3, 0}, {-1, 3, 0}, 2, -3), &room};
    Interface* const kinds[] = {&imported,
                                &ell,
                                walls[0],
                                walls[1],
                                walls[2],
                                walls[3],
                                &AddPlate(PV_APERTURE_SQUARE, 2, 1),
                                &AddPlate(PV_APERTURE_CIRCLE, 3, -1),
                                &AddClosed(PV_SURFACE_CUBE, 4),
                                &AddClosed(PV_SURFACE_SPHERICAL, 4),
                                &AddBand(AddPlate(PV_APERTURE_SQUARE, 2, 0), AddPlate(PV_APERTURE_SQUARE, 2, 2))};
    ASSERT_TRUE(imported.PrepareMesh());
    std::vector<Vec3> points = {{0, 0, 0}, {0.5, 0.5, 1.5}, {1, 1, -5}, {2, 0, 7}, {0, 0, 2}};
    for (const Vec3& corner : scatter.corners)
        points.push_back({corner.x, corner.y, corner.z + (points.size() % 2 ? 0.5 : -0.5)});
    // Lines in the walls' faces and through their ends.
    for (const Interface* wall : walls) {
        const auto& line = wall->pointList;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const Vec3& from = line[i];
            const Vec3& to = line[(i + 1) % line.size()];
            for (const double along : {0.0, 0.25, 0.5, 1.0}) {
                for (const double z : {-1.5, 0.0, 0.7, 2.5})
                    points.push_back({from.x + along * (to.x - from.x), from.y + along * (to.y - from.y), z});
            }
        }
    }
    std::mt19937 random(3);
    std::uniform_real_distribution<double> coordinate(-3.5, 3.5);
    for (int i = 0; i < 300; ++i)
        points.push_back({coordinate(random), coordinate(random), coordinate(random)});
    int hits = 0;
    for (Interface* interface : kinds) {
        for (const Vec3& point : points) {
            const std::array<double, 2> expected = {interface->TestHitDistance(point, {0, 0, -1}),
                                                    interface->TestHitDistance(point, unitZ)};
            const std::array<double, 2> found = interface->TestVerticalDistances(point);
            EXPECT_EQ(found, expected) << "interface " << interface - kinds[0] << " point " << point.x << " " << point.y
                                       << " " << point.z;
            hits += (expected[0] != noHit) + (expected[1] != noHit);
        }
    }
    // Most of the lines meet something.
    EXPECT_GT(hits, 1000);
}

TEST_F(InterfaceTest, SomeRaysAreNotTested) {
    Interface& disc = AddPlate(PV_APERTURE_CIRCLE, 2, 3);
    const auto ray = MakeRay({}, unitZ);
    EXPECT_EQ(disc.TestRayHit(ray.get(), 3), noHit);
    ray->fromInterfaceId = disc.GetSimObjectID();
    EXPECT_EQ(disc.TestRayHit(ray.get(), noLimit), noHit);

    Interface& square = AddPlate(PV_APERTURE_SQUARE, 2, 3);
    ray->traceCount = 7;
    EXPECT_EQ(square.TestRayHit(ray.get(), noLimit), noHit);
    ray->traceCount = 6;
    square.hitTestOff = true;
    EXPECT_EQ(square.TestRayHit(ray.get(), noLimit), noHit);
    square.hitTestOff = false;
    const std::array rays = {ray.get()};
    square.TestRaysHit(rays, 0, 1);
    EXPECT_EQ(ray->hitInterfaceId, square.GetSimObjectID());
    EXPECT_TRUE(Near(ray->End(), {0, 0, 3}));
}

TEST_F(InterfaceTest, ABandWithoutAMeshIsHitBetweenItsGuides) {
    Interface& tube = AddBand(AddPlate(PV_APERTURE_CIRCLE, 2, 0), AddPlate(PV_APERTURE_CIRCLE, 2, 5));
    tube.pointSetChecked = true;
    const auto ray = MakeRay({-3, 0.6, 2}, unitX);
    EXPECT_NEAR(tube.TestRayHit(ray.get(), noLimit), 2.2, 1e-9);
    EXPECT_EQ(tube.TestRayHit(ray.get(), 2), noHit);
    EXPECT_NEAR(tube.TestHitDistance({0, 0, 1}, {0.6, 0, 0.8}), 1 / 0.6, 1e-9);
    for (const double z : {-0.1, 5.1})
        EXPECT_EQ(tube.TestHitDistance({-3, 0, z}, unitX), noHit);
    EXPECT_EQ(tube.TestHitDistance({0, 0, 1}, unitZ), noHit);

    // The wall's normal there is (-0.8, 0.6, 0).
    ray->SetLength(2.2);
    ContinuedRays continued;
    tube.TransmitRay(ray.get(), continued, air, air);
    ASSERT_EQ(continued.reflected.size(), 1u);
    EXPECT_TRUE(Near(continued.reflected[0].direction, {-0.28, 0.96, 0}));
}

TEST_F(InterfaceTest, TestRaysFindTheNearestHitOfAWholeRadiation) {
    Interface& square = AddPlate(PV_APERTURE_SQUARE, 2, 3);
    Interface& disc = AddPlate(PV_APERTURE_CIRCLE, 2, 4);
    BeamQUICK& first = Emit({}, {});
    BeamQUICK& second = Emit({}, {});
    EMRadiation* radiation = EMRadiation::getRadId(air->radiationIds.front());
    EXPECT_EQ(square.TestRad(radiation, 7), 7);

    first.AddTestRay(MakeRay({0, 0, 2}, unitZ).release());
    first.AddTestRay(MakeRay({0, 0, 1}, unitZ).release());
    second.AddTestRay(MakeRay({0, 0, 0}, unitZ).release());
    second.AddTestRay(MakeRay({9, 0, 2.5}, unitZ).release());
    EXPECT_NEAR(square.TestRadiation(&second), 3, 1e-9);
    EXPECT_NEAR(square.TestRadiation(radiation), 1, 1e-9);
    EXPECT_NEAR(square.TestRad(radiation, 0.5), 1, 1e-9);
    EXPECT_NEAR(disc.TestRadiation(radiation), 2, 1e-9);
    square.hitTestOff = true;
    EXPECT_EQ(square.TestRadiation(radiation), noHit);
}

TEST_F(InterfaceTest, ADetectorCopiesTheRaysThatArriveAndCanGoAtAnyTime) {
    Interface& square = AddPlate(PV_APERTURE_SQUARE, 2, 3);
    square.SetDetection(true);
    const Detection* detection = square.detection;
    square.SetDetection(true);
    ASSERT_TRUE(detection && square.detection == detection);

    const std::size_t radiations = EMRadiation::radMap().size();
    Emit({}, {unitZ, Normalized({0.1, 0, 1}), unitX});
    Propagate();
    EXPECT_EQ(RaysIn(*air).size(), 7u);
    ASSERT_EQ(EMRadiation::radMap().size(), radiations + 2);
    EXPECT_EQ(EMRadiation::radMap().rbegin()->second->GetRayCount(), 2);

    square.SetDetection(false);
    EXPECT_EQ(square.detection, nullptr);
    EXPECT_EQ(EMRadiation::radMap().size(), radiations + 1);
    EXPECT_EQ(RaysIn(*air).size(), 7u);
}

TEST_F(InterfaceTest, ACollectingBeamIsStartedOnceWithRoomForTheRaysOfItsFirstGroup) {
    Interface& square = AddPlate(PV_APERTURE_SQUARE, 2, 3);
    bool started = false;
    BeamQUICK& first = square.CollectingFor(air, 5, started);
    EXPECT_TRUE(started);
    EXPECT_EQ(square.currentBeam, &first);
    EXPECT_EQ(square.beamIds, std::vector<int>{first.beamId});
    EXPECT_EQ(GETBEAM(first.beamId), &first);
    EXPECT_EQ(first.GetVolume(), air);
    EXPECT_FALSE(first.rayOrigin);
    EXPECT_FALSE(first.rayOwn);
    EXPECT_EQ(first.GetRaysCount(), 0);
    EXPECT_GE(first.GetRaysVecp()->capacity(), 5u);

    // The beam that collects already keeps its room: the caller reserves for it only while it has none.
    BeamQUICK& again = square.CollectingFor(air, 50, started);
    EXPECT_FALSE(started);
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(square.beamIds.size(), 1u);
    EXPECT_LT(again.GetRaysVecp()->capacity(), 50u);

    const int id = first.beamId;
    square.ClearReceivedRadiation();
    EXPECT_EQ(GETBEAM(id), nullptr);
}

TEST_F(InterfaceTest, ADragRemembersWhereItBeganAndWhereItIs) {
    Interface& wall = AddWall({0, 0, 0}, {1, 0, 0});
    SetTrackingTarget(TrackingTarget::Plane, Coordinates(0, 0, 1), Direction(0, 0, 1));
    for (const double x : {2.0, 5.0}) {
        Coordinates from(x, 3, 9);
        Coordinates to(x, 3, 8);
        TrackEvent event{.startPoint = &from, .finishPoint = &to};
        wall.ReceiveTrackEvent(&event);
    }
    ASSERT_TRUE(wall.trackStartPoint && wall.trackCurrentPoint);
    EXPECT_TRUE(Near(*wall.trackStartPoint, {2, 3, 1}));
    EXPECT_TRUE(Near(*wall.trackCurrentPoint, {5, 3, 1}));
    Renderable::ClearTracking();
}

TEST_F(InterfaceTest, AModelIsSplitIntoSmallGroups) {
    struct Stairs : SurfaceModel {
        std::vector<Object> PlacedObjects() override {
            Object steps;
            for (double z = 1; z <= 120; ++z)
                steps.push_back({{{0, 0, z}, {1, 0, z}, {0, 1, z}}});
            return {steps};
        }
        bool ToRenderData(ObjectRenderData*) override { return true; }
    } stairs;
    Interface& imported = Add(PV_NONE);
    imported.SetModel(&stairs);
    EXPECT_NEAR(imported.TestHitDistance({0.2, 0.2, 130}, -unitZ), 10, 1e-9);
    ASSERT_EQ(imported.meshGroups.size(), 3u);
    EXPECT_EQ(imported.meshGroups[2].count(), 18);
}

TEST_F(InterfaceTest, NeighboursForgetAnInterfaceThatIsDeleted) {
    Interface& top = AddFootprint(3);
    Interface& band = AddBand(top, AddFootprint(0));
    EXPECT_TRUE(top.AddVolume(&AddVolume()));
    EXPECT_FALSE(top.AddVolume(&AddVolume()));
    std::erase(interfaces, &top);
    root.RemoveChild(&top, true);
    EXPECT_TRUE(volumes[1]->Interfaces().empty());
    EXPECT_EQ(air->Interfaces().size(), 2u);
    EXPECT_EQ(std::ranges::count(Interface::interfaceList(), &band), 1);
    EXPECT_EQ(band.TestHitDistance({2, -1, 1}, unitY), noHit);
}

TEST_F(InterfaceTest, ASavedSurfaceLoadsAndIsHitAgain) {
    CElement saved;
    ASSERT_TRUE(AddPlate(PV_APERTURE_CIRCLE, 2, 3).ToXml(&saved, false));
    Interface& loaded = *root.CreateChild<Interface>();
    ASSERT_TRUE(loaded.FromXml(&saved));
    loaded.aperture->QuickSetToChildren(true);
    loaded.shape->QuickSetToChildren(true);
    EXPECT_NEAR(loaded.TestHitDistance({0.5, 0, 0}, unitZ), 3, 1e-9);

    CElement wall;
    AddWall({0, 0, 0}, {1, 0, 0}).ToXml(&wall, false);
    EXPECT_FALSE(root.CreateChild<Interface>()->FromXml(&wall));
}

TEST_F(InterfaceTest, EveryKindDrawsItself) {
    Interface& solid = AddPlate(PV_APERTURE_SQUARE, 2, 0);
    Set(solid, PN_WHOWAS, PV_SHOW_SOLID);
    const struct {
        Interface& interface;
        RenderType type;
        int vertices;
    } cases[] = {
        {AddWall({0, 0, 0}, {1, 0, 0}), RenderType::Quads, 8},
        {Add(PV_TYPE_POINT_POINT_WIDTH, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), RenderType::Quads, 8},
        {solid, RenderType::Triangles, 6},
        {AddPlate(PV_APERTURE_CIRCLE, 2, 0), RenderType::Lines, 12},
        {AddSlabFace(1), RenderType::Triangles, 6},
        {AddBand(AddFootprint(3), AddFootprint(0)), RenderType::AdditiveQuads, 8},
    };
    Set(root, PN_SYSTYP, PV_TYPE_BUILDING);
    for (const auto& each : cases) {
        ObjectRenderData record;
        ASSERT_TRUE(each.interface.ToRenderData(&record)) << &each - cases;
        EXPECT_EQ(record.type, each.type) << &each - cases;
        EXPECT_EQ(record.pointCount, each.vertices) << &each - cases;
        EXPECT_LT(std::ranges::max(record.indexData), unsigned(each.vertices)) << &each - cases;
    }

    ObjectRenderData sphere;
    ASSERT_TRUE(AddClosed(PV_SURFACE_SPHERICAL, 10).ToRenderData(&sphere));
    ASSERT_GT(sphere.pointCount, 600);
    EXPECT_NEAR(Length({sphere.vertexData[3], sphere.vertexData[4], sphere.vertexData[5]}), 5, 1e-5);

    Interface& ring = AddSquareRing();
    ring.AddVolume(&AddVolume());
    air->setRefIndex(1.25);
    Set(ring, PN_COLOR, PV_COLOR_ORANGE);
    ObjectRenderData record;
    ASSERT_TRUE(ring.ToRenderData(&record));
    EXPECT_TRUE(Near({record.vertexData[0], record.vertexData[1], record.vertexData[2]}, {0.7, 0.35, 0}, 1e-6));
    EXPECT_EQ(record.labelTexts, std::vector<std::string>{"n = 1.25"});
    Set(ring, PN_SHOW, PV_FALSE);
    EXPECT_FALSE(ring.ToRenderData(&record));
}

} // namespace

// The walls of a building take the settings read for the wall before, where they inherit the same values: what they
// take must be what they would read, and a wall with a value of its own reads its own.
TEST(InterfaceSettings, AnInterfaceTakesTheSettingsOfOneThatFindsTheSameParametersOnlyWhereItDoes) {
    constexpr eParamName names[] = {PN_TYP, PN_MED, PN_THICKNESS, PN_BARREFMDL, PN_BARLOSMDL, PN_RAYGAP, PN_DIFFANG};
    Component lender;
    lender.SetParameterValue(PN_TYP, PV_TYPE_POINT_POINT_HEIGHT);
    lender.SetParameterValue(PN_MED, "Glass (ITU)");
    lender.SetParameterValue(PN_THICKNESS, 25.0, PU_M, PM_MILLI);
    lender.SetParameterValue(PN_BARREFMDL, PV_REFLECT_UNIFORM_DIFFUSE);
    lender.SetParameterValue(PN_BARLOSMDL, PV_LOSS_CONDUCT_THICKNESS);
    lender.SetParameterValue(PN_RAYGAP, 3.0, PU_NON, PM_ONE);
    const auto heir = [&] {
        auto wall = std::make_unique<Interface>();
        wall->InheritParameters(lender, names);
        return wall;
    };
    const auto read = heir();
    const InterfaceSettings expected = read->Settings();
    EXPECT_EQ(expected.mediumName, "Glass (ITU)");
    EXPECT_EQ(expected.thickness, 0.025);

    const auto taking = heir();
    EXPECT_TRUE(taking->TakeSettingsOf(*read));
    EXPECT_TRUE(taking->paramsUpToDate);
    EXPECT_EQ(taking->Settings(), expected);
    EXPECT_FALSE(taking->TakeSettingsOf(*read)) << "up to date already";

    const auto own = heir();
    own->SetParameterValue(PN_MED, "Wood (ITU)");
    EXPECT_FALSE(own->TakeSettingsOf(*read));
    EXPECT_EQ(own->Settings().mediumName, "Wood (ITU)");

    const auto unread = heir();
    const auto fromUnread = heir();
    EXPECT_FALSE(fromUnread->TakeSettingsOf(*unread)) << "the other's settings are not read yet";
}

// The settings are derived from the values that the interface reads, and must follow them when it comes to read
// another value of an inherited name.
TEST(InterfaceSettings, FollowAValueInheritedAgainFromElsewhere) {
    constexpr eParamName names[] = {PN_MED, PN_HEIGHT};
    Component glass;
    glass.SetParameterValue(PN_MED, "Glass (ITU)");
    glass.SetParameterValue(PN_HEIGHT, 2.5, PU_M, PM_ONE);
    Component wood;
    wood.SetParameterValue(PN_MED, "Wood (ITU)");
    wood.SetParameterValue(PN_HEIGHT, 3.0, PU_M, PM_ONE);
    Interface wall;
    wall.InheritParameters(glass, names);
    EXPECT_EQ(wall.Settings().mediumName, "Glass (ITU)");
    EXPECT_EQ(wall.Settings().heightM, 2.5);
    wall.InheritParameters(wood, names);
    EXPECT_EQ(wall.Settings().mediumName, "Wood (ITU)");
    EXPECT_EQ(wall.Settings().heightM, 3.0);
}

// Walls that took the settings of another share them: a wall that comes to read values of its own must change its
// settings alone, and settings that a caller holds while they are read again must stay readable.
TEST(InterfaceSettings, AWallThatReadsItsOwnValuesLeavesTheSettingsThatItSharedToTheOthers) {
    constexpr eParamName names[] = {PN_TYP, PN_MED, PN_THICKNESS};
    Component lender;
    lender.SetParameterValue(PN_TYP, PV_TYPE_POINT_POINT_HEIGHT);
    lender.SetParameterValue(PN_MED, "Plasterboard (ITU)");
    lender.SetParameterValue(PN_THICKNESS, 100.0, PU_M, PM_MILLI);
    std::vector<std::unique_ptr<Interface>> walls;
    for (int i = 0; i < 3; ++i) {
        walls.push_back(std::make_unique<Interface>());
        walls.back()->InheritParameters(lender, names);
    }
    const InterfaceSettings& first = walls[0]->Settings();
    ASSERT_TRUE(walls[1]->TakeSettingsOf(*walls[0]));
    ASSERT_TRUE(walls[2]->TakeSettingsOf(*walls[0]));
    const InterfaceSettings& shared = walls[1]->Settings();

    walls[1]->SetParameterValue(PN_MED, "Wood (ITU)");
    EXPECT_EQ(walls[1]->Settings().mediumName, "Wood (ITU)");
    for (const InterfaceSettings* kept : {&walls[0]->Settings(), &walls[2]->Settings(), &first, &shared}) {
        EXPECT_EQ(kept->mediumName, "Plasterboard (ITU)");
        EXPECT_EQ(kept->thickness, 0.1);
    }

    // Settings of its own are read again in place.
    const InterfaceSettings& own = walls[1]->Settings();
    walls[1]->SetParameterValue(PN_THICKNESS, 50.0, PU_M, PM_MILLI);
    EXPECT_EQ(walls[1]->Settings().thickness, 0.05);
    EXPECT_EQ(own.thickness, 0.05);
    EXPECT_EQ(walls[2]->Settings().thickness, 0.1);
}
