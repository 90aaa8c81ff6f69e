#include "engine/surfaces/MeshGroup.h"
#include "engine/surfaces/Near_test.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

constexpr int noOwner = -1;
const Vec3 down = {0, 0, -1};

TEST(MeshTriangle, TakesItsNormalFromTheOrderOfItsCornersAndOwnsItsEdges) {
    const MeshElement triangle(noOwner, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    EXPECT_TRUE(Near(triangle.normal, {0, 0, 1}));
    EXPECT_TRUE(Near(triangle.centroid, {1.0 / 3, 1.0 / 3, 0}, 1e-15));
    EXPECT_NEAR(triangle.boundRadius, std::sqrt(5.0) / 3, 1e-15);
    EXPECT_TRUE(Near(MeshElement(noOwner, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}).normal, {0, 0, -1}));

    const struct {
        Vec3 origin;
        Vec3 direction;
        bool hit;
    } cases[] = {
        {{0.25, 0.25, 1}, down, true},       // inside
        {{0.5, 0.5, 1}, down, true},         // on the long edge
        {{0, 0, 1}, down, true},             // on a corner
        {{0.25, 0.25, -1}, -down, true},     // from behind
        {{0.6, 0.6, 1}, down, false},        // beyond the long edge
        {{-1e-6, 0.5, 1}, down, false},      // beyond a short edge
        {{0.2, 0.2, 0}, down, false},        // starting on the triangle
        {{0.2, 0.2, 5e-9}, down, false},     // a crossing nearer than 1e-8
        {{0.25, 0.25, 1}, {1, 0, 0}, false}, // parallel to it
    };
    for (const auto& [origin, direction, hit] : cases) {
        double t = -7;
        EXPECT_EQ(triangle.distance(t, origin, direction), hit) << origin.x << " " << origin.y << " " << origin.z;
        if (hit) {
            EXPECT_NEAR(t, 1, 1e-12);
        }
    }
}

TEST(MeshTriangle, BoundsItsCornersByTheFarthestOfThemToTheBit) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(-50, 50);
    const auto point = [&] { return Vec3(coordinate(random), coordinate(random), coordinate(random)); };
    for (int trial = 0; trial < 1000; ++trial) {
        const Vec3 a = point();
        const Vec3 b = point();
        // Half the triangles are slivers, whose corners lie nearly as far from the centroid.
        const Vec3 c = trial % 2 ? point() : a + 1e-9 * (b - a);
        const MeshElement triangle(noOwner, a, b, c);
        const Vec3 centroid = 1.0 / 3 * (a + b + c);
        EXPECT_EQ(triangle.boundRadius, std::max({Length(centroid - a), Length(centroid - b), Length(centroid - c)}))
            << "trial " << trial;
    }
}

TEST(MeshGroup, BoundsTheCornersOfItsTrianglesToTheBit) {
    std::mt19937 random(9);
    std::uniform_real_distribution<double> coordinate(-20, 20);
    const auto point = [&] { return Vec3(coordinate(random), coordinate(random), coordinate(random)); };
    for (int trial = 0; trial < 200; ++trial) {
        MeshGroup group;
        const int count = 1 + trial % 7;
        for (int i = 0; i < count; ++i)
            group.Emplace(noOwner, point(), point(), point());
        group.update();
        // The plain way: the smallest and largest of each coordinate over every corner.
        Vec3 low = group.Elements().front().firstPoint;
        Vec3 high = low;
        for (const MeshElement& element : group.Elements()) {
            for (const Vec3& corner : element.Corners()) {
                low = {std::min(low.x, corner.x), std::min(low.y, corner.y), std::min(low.z, corner.z)};
                high = {std::max(high.x, corner.x), std::max(high.y, corner.y), std::max(high.z, corner.z)};
            }
        }
        EXPECT_EQ(group.boundCentre, (low + high) / 2) << "trial " << trial;
        EXPECT_EQ(group.boundRadius, Length(high - low) / 2) << "trial " << trial;
    }
}

TEST(MeshGroup, SkipsOnlyWhatLiesBehindBeyondReachOrOutsideItsCone) {
    // One triangle whose box has its centre 100 m ahead and a half diagonal of 1 m.
    const double s = std::sqrt(0.5);
    MeshGroup group;
    group.addElement({noOwner, {100, -s, -s}, {100, s, -s}, {100, 0, s}});
    group.update();
    EXPECT_TRUE(Near(group.boundCentre, {100, 0, 0}));
    EXPECT_NEAR(group.boundRadius, 1, 1e-12);

    const struct {
        Vec3 origin;
        Vec3 direction;
        double reach;
        bool hit;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, -1, true},
        {{0, 0, 0}, {1, 0, 0}, 10, false},  // the sphere starts 99 m away
        {{0, 0, 0}, {1, 0, 0}, 99.5, true}, // a hit beyond the reach of a searched group counts
        {{0, 0, 0}, {-1, 0, 0}, -1, false},
        {{99.9, 0, 0.2}, {1, 0, 0}, 1e-3, true}, // inside the sphere, whatever the reach
    };
    for (const auto& [origin, direction, reach, hit] : cases) {
        double t = -7;
        DirQUICK normal(0, 1, 0);
        ASSERT_EQ(group.distance(t, origin, direction, &normal, reach), hit) << reach;
        // The triangle's own normal, whichever side the ray comes from; a miss writes nothing.
        EXPECT_NEAR(t, hit ? 100 - origin.x : -7, 1e-9);
        EXPECT_TRUE(Near(normal, hit ? Vec3(1, 0, 0) : Vec3(0, 1, 0)));
    }

    MeshGroup empty;
    double t = -7;
    EXPECT_FALSE(empty.distance(t, {}, {1, 0, 0}, nullptr, -1));
    EXPECT_TRUE(Near(empty.boundCentre, {}));
    EXPECT_EQ(empty.boundRadius, 0);
}

TEST(MeshGroup, GivesTheEarlierOfTwoTrianglesAtTheSameDistance) {
    MeshGroup group;
    group.addElement({noOwner, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    group.addElement({noOwner, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    double t = 0;
    DirQUICK normal(3);
    ASSERT_TRUE(group.distance(t, {0.25, 0.25, 1}, down, &normal, -1));
    EXPECT_TRUE(Near(normal, {0, 0, -1}));
}

} // namespace
