#include "engine/geometry/PathWalk.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PathWalk, WalksTheStretchesInOrderAndEndsOnTheLastPoint) {
    const std::vector<Vec3> path = {{3, 0, 0}, {3, 4, 0}};
    const struct {
        double distance;
        Vec3 position;
        Vec3 heading;
    } cases[] = {
        {0.0, {0, 0, 0}, {}},         {-2.0, {0, 0, 0}, {}},       {2.0, {2, 0, 0}, {1, 0, 0}},
        {3.0, {3, 0, 0}, {0, 1, 0}},  {5.0, {3, 2, 0}, {0, 1, 0}}, {7.0, {3, 4, 0}, {0, 1, 0}},
        {10.0, {3, 4, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        const PathPosition reached = WalkAlong({0, 0, 0}, path, c.distance);
        EXPECT_TRUE(reached.position == c.position) << c.distance;
        EXPECT_TRUE(reached.heading == c.heading) << c.distance;
    }
    EXPECT_TRUE(WalkAlong({1, 1, 1}, {}, 5.0).position == Vec3(1, 1, 1));
}

TEST(PathWalk, KeepsTheHeadingOfTheLastStretchAcrossRepeatedPoints) {
    // The start repeated, a corner clicked twice and the end clicked twice: the stretches are still 3 and 4 long.
    const std::vector<Vec3> path = {{0, 0, 0}, {3, 0, 0}, {3, 0, 0}, {3, 4, 0}, {3, 4, 0}};
    const struct {
        double distance;
        Vec3 position;
        Vec3 heading;
    } cases[] = {{1.0, {1, 0, 0}, {1, 0, 0}}, {5.0, {3, 2, 0}, {0, 1, 0}}, {10.0, {3, 4, 0}, {0, 1, 0}}};
    for (const auto& c : cases) {
        const PathPosition reached = WalkAlong({0, 0, 0}, path, c.distance);
        EXPECT_TRUE(reached.position == c.position) << c.distance;
        EXPECT_TRUE(reached.heading == c.heading) << c.distance;
    }
}

} // namespace
