#include "engine/surfaces/InterfaceIndex.h"
#include "engine/surfaces/Near_test.h"
#include "engine/surfaces/Scene_test.h"

namespace {

class IndexTest : public testing::Test, protected SurfaceScene {
protected:
    double Uniform(double low, double high) { return std::uniform_real_distribution(low, high)(m_random); }

    /// Seven oblique walls about the origin, none nearer than 5 m.
    void AddRoom() {
        std::vector<Vec3> corners;
        for (int i = 0; i < 7; ++i) {
            const double angle = DegreesToRadians(i * 360.0 / 7 + 11);
            corners.push_back(Uniform(6, 7) * Vec3(std::cos(angle), std::sin(angle), 0));
        }
        for (int i = 0; i < 7; ++i)
            AddWall(corners[i], corners[(i + 1) % 7]);
    }

    void ExpectSameHit(InterfaceIndex& index, const Vec3& origin, const Vec3& direction) {
        const InterfaceHit plain = NearestHitPlain(interfaces, *MakeRay(origin, direction));
        const InterfaceHit fast = index.Nearest(*MakeRay(origin, direction));
        ASSERT_EQ(fast.interface, plain.interface);
        // The plain search also tests the way back along each wall, which rounds differently and faces the other way.
        ASSERT_NEAR(fast.distance, plain.distance, 1e-10);
        ASSERT_TRUE(Near(Cross(fast.normal, plain.normal), {}));
        ASSERT_NEAR(Length(fast.normal), Length(plain.normal), 1e-12);
    }

    std::mt19937 m_random{7};
};

TEST_F(IndexTest, AgreesWithThePlainSearchOnRandomScenes) {
    InterfaceIndex index;
    for (int round = 0; round < 8; ++round) {
        // Whole numbers make walls coincide, abut and cross in the same places, so that there are ties.
        const auto coordinate = [&] { return round % 2 ? Uniform(-8, 8) : std::round(Uniform(-4, 4)); };
        for (int i = 0; i < 12; ++i) {
            const Vec3 from = {coordinate(), coordinate(), 0};
            const Vec3 to = {i % 3 ? coordinate() : from.x, coordinate(), 0};
            AddWall(from, to, i % 2, 2).hitTestOff = i == 5;
        }
        AddPlate(round % 2 ? PV_APERTURE_CIRCLE : PV_APERTURE_SQUARE, 4 + round, round / 2);
        AddClosed(round % 3 ? PV_SURFACE_SPHERICAL : PV_SURFACE_CUBE, 8 + 2 * round);
        index.Refresh(interfaces);
        for (int i = 0; i < 1500; ++i) {
            const Vec3 origin = {coordinate(), coordinate(), i % 3 ? Uniform(0, 3) : 0};
            const Vec3 toCorner = Normalized({std::round(Uniform(-2, 2)), std::round(Uniform(-2, 2)), 0});
            ASSERT_NO_FATAL_FAILURE(ExpectSameHit(index, origin, i % 2 ? RandomDirection(m_random) : toCorner))
                << "round " << round << ", ray " << i;
        }
    }
}

TEST_F(IndexTest, AgreesWithThePlainSearchWhereEverySurfaceIsAMesh) {
    // Walls alone: most rays end on a single triangle, which the index takes without the turns of the list, and on
    // whole numbers others end where several tie or on none at all.
    InterfaceIndex index;
    int missed = 0;
    for (int round = 0; round < 4; ++round) {
        const auto coordinate = [&] { return round % 2 ? Uniform(-8, 8) : std::round(Uniform(-4, 4)); };
        for (int i = 0; i < 12; ++i) {
            const Vec3 from = {coordinate(), coordinate(), 0};
            AddWall(from, {i % 3 ? coordinate() : from.x, coordinate(), 0}, i % 2, 2);
        }
        index.Refresh(interfaces);
        for (int i = 0; i < 1500; ++i) {
            const Vec3 origin = {coordinate(), coordinate(), i % 3 ? Uniform(0, 3) : 0};
            const Vec3 toCorner = Normalized({std::round(Uniform(-2, 2)), std::round(Uniform(-2, 2)), 0});
            const Vec3 direction = i % 2 ? RandomDirection(m_random) : toCorner;
            ASSERT_NO_FATAL_FAILURE(ExpectSameHit(index, origin, direction)) << "round " << round << ", ray " << i;
            missed += !NearestHitPlain(interfaces, *MakeRay(origin, direction));
        }
    }
    EXPECT_GT(missed, 100);
}

TEST_F(IndexTest, AHitLeavesItsTrianglesNormalInTheRayBitForBitAndAMissLeavesNone) {
    // The index keeps the normals of its triangles and hands them on: the ray must get the very one of the triangle
    // that it hit, with every bit, and nothing of an earlier hit when it misses.
    const auto isFaceNormal = [](const Interface& interface, const DirXYZ& normal) {
        for (const MeshGroup& group : interface.meshGroups) {
            for (const MeshElement& element : group.Elements()) {
                const DirQUICK face = element.normal.AsDirection();
                if (face.x == normal.x && face.y == normal.y && face.z == normal.z)
                    return true;
            }
        }
        return false;
    };
    InterfaceIndex index;
    for (const bool withAnalytic : {false, true}) {
        AddRoom();
        const Interface* sphere = withAnalytic ? &AddClosed(PV_SURFACE_SPHERICAL, 3) : nullptr;
        index.Refresh(interfaces);
        int meshHits = 0;
        for (int i = 0; i < 500; ++i) {
            // Level, so that the room, which has neither floor nor ceiling, holds every ray.
            const double angle = DegreesToRadians(Uniform(0, 360));
            const auto ray =
                MakeRay({Uniform(-2, 2), Uniform(-2, 2), Uniform(0.5, 2.5)}, {std::cos(angle), std::sin(angle), 0});
            const InterfaceHit hit = index.Nearest(*ray);
            ASSERT_TRUE(hit);
            EXPECT_EQ(Vec3(hit.normal), Vec3(ray->hitNormal));
            if (hit.interface != sphere) {
                ++meshHits;
                ASSERT_TRUE(isFaceNormal(*hit.interface, ray->hitNormal)) << "ray " << i;
            }
        }
        EXPECT_GT(meshHits, 100);
    }
    const auto away = MakeRay({0, 0, 50}, unitZ);
    away->hitNormal = unitX.AsDirection();
    const InterfaceHit none = index.Nearest(*away);
    EXPECT_FALSE(none);
    EXPECT_EQ(none.distance, noHit);
    EXPECT_EQ(Vec3(none.normal), Vec3());
    EXPECT_EQ(Vec3(away->hitNormal), Vec3());
}

TEST_F(IndexTest, OfTwoSurfacesInOnePlaceTheEarlierActsAndChangesAreFollowed) {
    Interface& first = AddWall({5, -1, 0}, {5, 1, 0});
    Interface& second = AddWall({5 - 5e-11, -1, 0}, {5 - 5e-11, 1, 0});
    InterfaceIndex index(interfaces);
    const auto nearest = [&] {
        index.Refresh(interfaces);
        return index.Nearest(*MakeRay({0, 0, 1}, unitX)).interface;
    };
    EXPECT_EQ(nearest(), &first);
    second.pointList = {{4, -1, 0}, {4, 1, 0}};
    second.ApplyTransformation(true);
    EXPECT_EQ(nearest(), &second);
    second.hitTestOff = true;
    EXPECT_EQ(nearest(), &first);
    AddWall({1e308, 0, 0}, {-1e308, 1, 0});
    AddWall({NAN, 0, 0}, {1, 1, 0});
    EXPECT_EQ(nearest(), &first);
}

TEST_F(IndexTest, WithinAHoldOfTheStepsCollectingEndsAtEachStepAndANewListIsFollowed) {
    Interface& first = AddWall({5, -1, 0}, {5, 1, 0});
    InterfaceIndex index;
    const auto nearest = [&] { return index.Nearest(*MakeRay({0, 0, 1}, unitX)).interface; };
    BeamQUICK collecting;
    Interface* nearer = nullptr;
    {
        const InterfaceIndex::StepsHeld steps;
        index.RefreshAndEndCollecting(interfaces);
        EXPECT_EQ(nearest(), &first);
        // The steps after the first read nothing else of the walls, but their beams collect afresh all the same.
        first.currentBeam = &collecting;
        index.RefreshAndEndCollecting(interfaces);
        EXPECT_EQ(first.currentBeam, nullptr);
        nearer = &AddWall({4, -1, 0}, {4, 1, 0});
        index.RefreshAndEndCollecting(interfaces);
        EXPECT_EQ(nearest(), nearer);
    }
    // Once the hold is over, changes are followed again.
    nearer->hitTestOff = true;
    index.Refresh(interfaces);
    EXPECT_EQ(nearest(), &first);
}

TEST_F(IndexTest, ATreeLeftForLaterIsBuiltByBuildTreeOrElseByTheNextRefresh) {
    AddRoom();
    InterfaceIndex separately;
    InterfaceIndex leftToRefresh;
    const auto expectSameHits = [&](const Vec3& direction) {
        ASSERT_NO_FATAL_FAILURE(ExpectSameHit(separately, {0, 0, 1}, direction));
        ASSERT_NO_FATAL_FAILURE(ExpectSameHit(leftToRefresh, {0, 0, 1}, direction));
    };
    ASSERT_TRUE(separately.RefreshAllButTree(interfaces));
    separately.BuildTree();
    EXPECT_FALSE(separately.RefreshAllButTree(interfaces));
    ASSERT_TRUE(leftToRefresh.RefreshAllButTree(interfaces));
    // The first call took note of the meshes, and must not forget that no tree holds them yet.
    EXPECT_TRUE(leftToRefresh.RefreshAllButTree(interfaces));
    leftToRefresh.Refresh(interfaces);
    for (int i = 0; i < 200; ++i)
        ASSERT_NO_FATAL_FAILURE(expectSameHits(RandomDirection(m_random))) << "ray " << i;

    // A wall that moves after the tree was built makes a new one due.
    Interface& moved = *interfaces.front();
    moved.pointList = {{-1, -1, 0}, {-1, 1, 0}};
    moved.ApplyTransformation(true);
    ASSERT_TRUE(separately.RefreshAllButTree(interfaces));
    separately.BuildTree();
    leftToRefresh.Refresh(interfaces);
    expectSameHits(-unitX);
    EXPECT_EQ(separately.Nearest(*MakeRay({0, 0, 1}, -unitX)).interface, &moved);
}

TEST_F(IndexTest, NoRayLeavesAClosedRoomInAMillionDirections) {
    AddRoom();
    AddPlate(PV_APERTURE_SQUARE, 20, 0);
    AddPlate(PV_APERTURE_SQUARE, 20, 3);
    InterfaceIndex index(interfaces);
    const auto ray = MakeRay({}, unitX);
    int leaks = 0;
    for (int i = 0; i < 1'000'000; ++i) {
        if (i % 1000 == 0)
            ray->origin = CoordXYZ{Uniform(-3, 3), Uniform(-3, 3), Uniform(0.1, 2.9)};
        ray->direction = RandomDirection(m_random).AsDirection();
        const InterfaceHit hit = index.Nearest(*ray);
        const CoordQUICK end = ray->PointAt(hit.distance);
        leaks += !hit || std::hypot(end.x, end.y) > 7 || end.z < -1e-9 || end.z > 3 + 1e-9;
    }
    EXPECT_EQ(leaks, 0);
}

TEST_F(IndexTest, NoRayPassesThroughASeamOrUnderTheFootOfAWall) {
    AddRoom();
    InterfaceIndex index(interfaces);
    int leaks = 0;
    for (int source = 0; source < 50; ++source) {
        const Vec3 origin = {Uniform(-3, 3), Uniform(-3, 3), 0};
        for (int degrees = 0; degrees < 360; degrees += 2) {
            const double angle = DegreesToRadians(degrees);
            leaks += !index.Nearest(*MakeRay(origin, {std::cos(angle), std::sin(angle), 0}));
        }
        // A million rays in all, each aimed at the diagonal seam of a wall's two triangles or at an upright edge.
        const auto ray = MakeRay(origin + unitZ, unitX);
        for (int i = 0; i < 10'000; ++i) {
            const auto& line = interfaces[i % 7]->pointList;
            const double share = Uniform(0, 1);
            const Vec3 onDiagonal = line[0] + share * (line[1] - line[0]) + 3 * (1 - share) * unitZ;
            const Vec3 onCorner = line[0] + 3 * share * unitZ;
            for (const Vec3& target : {onDiagonal, onCorner}) {
                ray->direction = Normalized(target - origin - unitZ).AsDirection();
                leaks += !index.Nearest(*ray);
            }
        }
    }
    EXPECT_EQ(leaks, 0);
}

TEST_F(IndexTest, MirrorsKeepEveryRayInTheRoomForManyBounces) {
    AddRoom();
    AddPlate(PV_APERTURE_SQUARE, 20, 0);
    AddPlate(PV_APERTURE_SQUARE, 20, 3);
    for (Interface* surface : interfaces)
        surface->transmitOn = false;
    std::vector<Vec3> directions(500);
    std::ranges::generate(directions, [&] { return RandomDirection(m_random); });
    Emit({1, -2, 1}, directions, 20);
    Propagate();
    // Each ray has its first segment and one more for each of the 21 surfaces that it may meet.
    EXPECT_EQ(RaysIn(*air).size(), 500u * 22);
}

} // namespace
