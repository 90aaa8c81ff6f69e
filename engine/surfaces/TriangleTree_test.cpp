#include "engine/surfaces/TriangleTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <ranges>

namespace {

/// What the tree must find: every triangle asked in turn, the nearest hit and those within the window behind it.
std::vector<TriangleTree::Hit> NearestHitsPlain(std::span<const Triangle> triangles, const Vec3& origin,
                                                const Vec3& direction, double window) {
    std::vector<TriangleTree::Hit> hits;
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        if (double t = 0.0; triangles[i].distance(t, origin, direction))
            hits.push_back({t, static_cast<int>(i)});
    }
    if (hits.empty())
        return hits;
    const double reach = std::ranges::min(hits, {}, &TriangleTree::Hit::distance).distance + window;
    std::erase_if(hits, [reach](const TriangleTree::Hit& hit) { return hit.distance > reach; });
    return hits;
}

/// Whether the tree finds the hits of the plain search, the same triangles in the same order at the same distances.
/// `hits` is the caller's, kept from one ray to the next.
testing::AssertionResult FindsWhatThePlainSearchFinds(const TriangleTree& tree, std::span<const Triangle> triangles,
                                                      const Vec3& origin, const Vec3& direction, double window,
                                                      std::vector<TriangleTree::Hit>& hits) {
    tree.NearestHits(origin, direction, window, hits);
    const std::vector<TriangleTree::Hit> plain = NearestHitsPlain(triangles, origin, direction, window);
    if (hits.size() != plain.size())
        return testing::AssertionFailure() << hits.size() << " hits against " << plain.size();
    for (std::size_t hit = 0; hit < hits.size(); ++hit) {
        if (hits[hit].triangle != plain[hit].triangle || hits[hit].distance != plain[hit].distance) {
            return testing::AssertionFailure()
                   << "hit " << hit << ": triangle " << hits[hit].triangle << " at " << hits[hit].distance
                   << " against " << plain[hit].triangle << " at " << plain[hit].distance;
        }
    }
    // A ray's own point and direction, with the same bits, are searched apart and must come to the same.
    DirXYZ along;
    along.x = direction.x;
    along.y = direction.y;
    along.z = direction.z;
    std::vector<TriangleTree::Hit> ofRay;
    tree.NearestHits(CoordXYZ(origin.x, origin.y, origin.z), along, window, ofRay);
    const auto same = [](const TriangleTree::Hit& a, const TriangleTree::Hit& b) {
        return a.triangle == b.triangle && a.distance == b.distance;
    };
    if (!std::ranges::equal(ofRay, hits, same))
        return testing::AssertionFailure() << "a ray's types find " << ofRay.size() << " hits against " << hits.size();
    return testing::AssertionSuccess();
}

class TriangleTreeTest : public testing::Test {
protected:
    double Uniform(double low, double high) { return std::uniform_real_distribution(low, high)(m_random); }
    Vec3 Direction() {
        std::normal_distribution<double> normal;
        return Normalized({normal(m_random), normal(m_random), normal(m_random)});
    }

    std::mt19937 m_random{11};
};

TEST_F(TriangleTreeTest, FindsWhatAskingEveryTriangleFindsToTheLastBit) {
    for (int round = 0; round < 6; ++round) {
        // Whole numbers make triangles share edges, corners and planes, so that rays graze and tie.
        const auto coordinate = [&] { return round % 2 ? Uniform(-10, 10) : std::round(Uniform(-5, 5)); };
        std::vector<Triangle> triangles;
        const int count = 20 + 150 * round;
        while (static_cast<int>(triangles.size()) < count) {
            const Vec3 first = {coordinate(), coordinate(), coordinate()};
            // Most are upright, like walls; some lie flat, like floors, and some are small.
            const double size = triangles.size() % 5 == 0 && round % 2 ? 0.2 : 3;
            Vec3 second = first + Vec3(Uniform(-size, size), Uniform(-size, size), 0);
            Vec3 third = triangles.size() % 4 == 0 ? first + Vec3(Uniform(-size, size), Uniform(-size, size), 0)
                                                   : second + Vec3(0, 0, Uniform(0.1, size));
            if (round % 2 == 0) {
                second = {std::round(second.x), std::round(second.y), second.z};
                third = {std::round(third.x), std::round(third.y), std::round(third.z)};
            }
            const Triangle triangle{first, second - first, third - first};
            if (!triangle.IsDegenerate())
                triangles.push_back(triangle);
        }
        const TriangleTree tree(triangles);
        std::vector<TriangleTree::Hit> hits;
        for (int i = 0; i < 3000; ++i) {
            const Vec3 origin =
                i % 7 ? Vec3(coordinate(), coordinate(), coordinate()) : triangles[i % count].firstPoint;
            // Rays along the axes meet boxes edge on, and those toward a corner pass along edges.
            Vec3 direction = Direction();
            if (i % 5 == 1)
                direction = (i % 2 ? 1.0 : -1.0) * Vec3(i % 3 == 0, i % 3 == 1, i % 3 == 2);
            else if (i % 5 == 2)
                direction = Normalized(triangles[(i * 7) % count].firstPoint - origin + Vec3(1e-9, 0, 0));
            const double window = i % 3 == 0 ? 0.0 : i % 3 == 1 ? 1e-6 : Uniform(0, 8);
            // The same ray once more, flat in one axis: the boxes then see a direction of zero along it.
            const Vec3 flat =
                Normalized({i % 3 == 0 ? 0 : direction.x, i % 3 == 1 ? 0 : direction.y, i % 3 == 2 ? 0 : direction.z});
            for (const Vec3& along : {direction, flat}) {
                ASSERT_TRUE(FindsWhatThePlainSearchFinds(tree, triangles, origin, along, window, hits))
                    << "round " << round << ", ray " << i;
            }
        }
    }
}

TEST_F(TriangleTreeTest, AnEmptyTreeAndARayFromAfarFindNothing) {
    std::vector<TriangleTree::Hit> hits = {{1.0, 0}};
    TriangleTree().NearestHits({0, 0, 0}, {1, 0, 0}, 1, hits);
    EXPECT_TRUE(hits.empty());

    const std::vector<Triangle> triangles = {{{0, -1, -1}, {0, 2, 0}, {0, 0, 2}}};
    const TriangleTree tree(triangles);
    tree.NearestHits({-5, 0, 0}, {1, 0, 0}, 0, hits);
    ASSERT_EQ(hits.size(), 1U);
    EXPECT_EQ(hits[0].distance, 5.0);
    tree.NearestHits({5, 0, 0}, {1, 0, 0}, 0, hits);
    EXPECT_TRUE(hits.empty());

    // Whatever is not a number or not finite, in any axis, is turned away as a start from afar is.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const std::pair<Vec3, Vec3> unusable[] = {
        {{-5, nan, 0}, {1, 0, 0}}, {{-5, 0, infinity}, {1, 0, 0}}, {{-1e30, 0, 0}, {1, 0, 0}},
        {{-5, 0, 0}, {1, nan, 0}}, {{-5, 0, 0}, {infinity, 0, 0}}, {{-5, 0, 0}, {1, 0, -infinity}},
    };
    for (const auto& [origin, direction] : unusable) {
        hits = {{1.0, 0}};
        tree.NearestHits(origin, direction, 0, hits);
        EXPECT_TRUE(hits.empty()) << origin.x << " " << origin.y << " " << origin.z << " along " << direction.x << " "
                                  << direction.y << " " << direction.z;
    }
}

TEST_F(TriangleTreeTest, MeetsBoxesEdgeOnWithEitherSignOfZero) {
    // Walls of whole metres on a grid of rooms, with a floor and a ceiling: rays along the axes and in the planes of
    // the walls run along their faces and edges, where the boxes are met edge on and only the slack keeps them. A
    // zero step of either sign decides which side of a box the ray enters by, so both are tried, and steps so small
    // that the distances to the planes along them are far beyond the float range of anything else.
    std::vector<Triangle> triangles;
    for (int line = 0; line <= 4; ++line) {
        for (int room = 0; room < 4; ++room) {
            for (const bool alongX : {true, false}) {
                const Vec3 corner = alongX ? Vec3(room, line, 0) : Vec3(line, room, 0);
                const Vec3 side = alongX ? unitX : unitY;
                triangles.push_back({corner, side, 3 * unitZ});
                triangles.push_back({corner + side, 3 * unitZ, side + 3 * unitZ});
            }
        }
    }
    triangles.push_back({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}});
    triangles.push_back({{4, 4, 3}, {-4, 0, 0}, {0, -4, 0}});
    const TriangleTree tree(triangles);
    std::vector<TriangleTree::Hit> hits;
    int found = 0;
    for (int i = 0; i < 4000; ++i) {
        // Starts on the grid's lines and points, or between them.
        const auto coordinate = [&](double high) {
            return i % 3 == 0 ? std::round(Uniform(0, high)) : Uniform(0, high);
        };
        const Vec3 origin = {coordinate(4), coordinate(4), i % 2 ? coordinate(3) : std::round(Uniform(0, 3))};
        Vec3 direction = Direction();
        // Zero in one or two axes, with its sign taken from the direction as it was.
        for (int axis = 0; axis < 3; ++axis) {
            if ((i >> axis & 1) != 0 && i % 5 != 0)
                (&direction.x)[axis] = std::copysign(0.0, (&direction.x)[axis]);
        }
        if (direction.x == 0 && direction.y == 0 && direction.z == 0)
            direction.z = i % 2 ? -0.0 : 1.0;
        direction = Normalized(direction);
        // Or nearly zero, where the inverse steps are huge or stand in for a step of nothing.
        constexpr double nearlyZero[] = {0.0, -0.0, 1e-13, -1e-19, 1e-25, -5e-324};
        for (int axis = 0; axis < 3; ++axis) {
            if ((&direction.x)[axis] == 0)
                (&direction.x)[axis] = nearlyZero[(i / 8 + axis) % std::size(nearlyZero)];
        }
        const double window = i % 2 ? 0.0 : 1e-7;
        ASSERT_TRUE(FindsWhatThePlainSearchFinds(tree, triangles, origin, direction, window, hits)) << "ray " << i;
        found += !hits.empty();
    }
    EXPECT_GT(found, 2000);
}

TEST_F(TriangleTreeTest, FindsHitsAlongStepsTooLongForSinglePrecision) {
    // Squares far enough away that a step beyond the float range still reaches them past the smallest distance. Three
    // triangles leave the root with empty children, whose boxes such a step must not be taken into.
    std::vector<Triangle> triangles;
    for (const double x : {2e32, 3e32}) {
        triangles.push_back({{x, -1e32, -1e32}, {0, 2e32, 0}, {0, 2e32, 2e32}});
        triangles.push_back({{x, -1e32, -1e32}, {0, 2e32, 2e32}, {0, 0, 2e32}});
    }
    triangles.pop_back();
    const TriangleTree tree(triangles);
    const Vec3 steps[] = {
        {1e39, 1e38, -1e38}, {1e39, 1e39, 1e39}, {1e300, 0, 0}, {1e39, -0.0, 1e-30}, {-1e39, 1e38, 0}, {1e39, 1, 1},
    };
    std::vector<TriangleTree::Hit> hits;
    int found = 0;
    for (const Vec3& step : steps) {
        for (const Vec3& origin : {Vec3(0, 0, 0), Vec3(5e32, 1e31, -1e31), Vec3(-1e32, 0, 5e31)}) {
            ASSERT_TRUE(FindsWhatThePlainSearchFinds(tree, triangles, origin, step, 1e-9, hits))
                << step.x << " " << step.y << " " << step.z << " from " << origin.x;
            found += !hits.empty();
        }
    }
    EXPECT_GE(found, 6);
}

TEST_F(TriangleTreeTest, FindsEveryCopyOfATriangleThatIsThereManyTimesOver) {
    // Hundreds of copies of one wall, which no cut can part, beside a few walls that differ only in one coordinate:
    // groups far larger than the bins, whose items all fall in one bin, and groups that fill a few bins of many.
    std::vector<Triangle> triangles;
    for (int copy = 0; copy < 300; ++copy) {
        triangles.push_back({{0, -1, 0}, {0, 2, 0}, {0, 0, 3}});
        triangles.push_back({{0, 1, 3}, {0, -2, 0}, {0, 0, -3}});
    }
    for (int wall = 1; wall <= 40; ++wall) {
        const double x = wall * 0.25;
        triangles.push_back({{x, -1, 0}, {0, 2, 0}, {0, 0, 3}});
        triangles.push_back({{x, 1, 3}, {0, -2, 0}, {0, 0, -3}});
    }
    const TriangleTree tree(triangles);
    std::vector<TriangleTree::Hit> hits;
    int copiesFound = 0;
    for (int i = 0; i < 600; ++i) {
        const Vec3 origin = {Uniform(-3, 12), Uniform(-2, 2), Uniform(-1, 4)};
        const Vec3 towards = {Uniform(-1, 11), Uniform(-1, 1), Uniform(0, 3)};
        const Vec3 direction = i % 3 == 0 ? Direction() : Normalized(towards - origin);
        const double window = i % 2 ? 0.0 : 0.3;
        ASSERT_TRUE(FindsWhatThePlainSearchFinds(tree, triangles, origin, direction, window, hits)) << "ray " << i;
        copiesFound += hits.size() >= 300;
    }
    EXPECT_GT(copiesFound, 50);
}

TEST_F(TriangleTreeTest, FindsEveryHalfOfTheRectanglesOfAFloorOfWalls) {
    // Upright walls cut along a diagonal, whose halves come one after the other with one box between them; walls
    // standing twice or three times in one place, so that runs of more than two triangles share that box; flat
    // rectangles turned about the vertical, whose halves have boxes of their own; and lone triangles in between.
    for (int round = 0; round < 4; ++round) {
        std::vector<Triangle> triangles;
        const auto addRectangle = [&](const Vec3& corner, const Vec3& side1, const Vec3& side2) {
            triangles.push_back({corner, side1, side1 + side2});
            triangles.push_back({corner, side1 + side2, side2});
        };
        const int walls = 40 + 120 * round;
        for (int wall = 0; wall < walls; ++wall) {
            const Vec3 foot = {std::round(Uniform(-12, 12)), std::round(Uniform(-8, 8)), 0};
            const Vec3 along = wall % 2 ? Vec3(std::round(Uniform(1, 4)), 0, 0) : Vec3(0, std::round(Uniform(1, 4)), 0);
            const Vec3 up = {0, 0, 3};
            const int copies = wall % 7 == 0 ? 3 : wall % 5 == 0 ? 2 : 1;
            for (int copy = 0; copy < copies; ++copy)
                addRectangle(foot, along, up);
            if (wall % 4 == 0) {
                const double angle = Uniform(0.1, 1.4);
                addRectangle(foot + Vec3(0, 0, 3), 2 * Vec3(std::cos(angle), std::sin(angle), 0),
                             Vec3(-std::sin(angle), std::cos(angle), 0));
            }
            if (wall % 3 == 0)
                triangles.push_back({foot + Vec3(0.5, 0.5, 0), {1, 0, 1}, {0, 1, 2}});
        }
        const TriangleTree tree(triangles);
        std::vector<TriangleTree::Hit> hits;
        for (int i = 0; i < 2000; ++i) {
            const Vec3 origin = {Uniform(-14, 14), Uniform(-10, 10), Uniform(0.1, 3.5)};
            // Some rays aim at a corner of a wall, where the two halves of its rectangle meet.
            const Vec3 direction =
                i % 4 == 0 ? Normalized(triangles[(i * 13) % triangles.size()].firstPoint - origin) : Direction();
            const double window = i % 3 == 0 ? 0.0 : i % 3 == 1 ? 1e-6 : Uniform(0, 6);
            ASSERT_TRUE(FindsWhatThePlainSearchFinds(tree, triangles, origin, direction, window, hits))
                << "round " << round << ", ray " << i;
        }
    }
}

TEST_F(TriangleTreeTest, BuiltInPartsInAnyOrderIsTheTreeOfOnePiece) {
    // Walls of a floor, each a rectangle in two halves, with a flat triangle now and then: few enough for the root to
    // have leaves and empty children of its own, and enough for every child to be a subtree.
    for (const int walls : {0, 1, 2, 3, 5, 40, 400}) {
        std::vector<Triangle> triangles;
        for (int wall = 0; wall < walls; ++wall) {
            const Vec3 foot = {std::round(Uniform(-12, 12)), std::round(Uniform(-8, 8)), 0};
            const Vec3 along = wall % 2 ? Vec3(std::round(Uniform(1, 4)), 0, 0) : Vec3(0, std::round(Uniform(1, 4)), 0);
            const Vec3 up = {0, 0, 3};
            triangles.push_back({foot, along, along + up});
            triangles.push_back({foot, along + up, up});
            if (wall % 3 == 1)
                triangles.push_back({foot + Vec3(0.5, 0.5, 0), {1, 0, 1}, {0, 1, 2}});
        }
        const TriangleTree whole(triangles);
        TriangleTree::Building building(triangles);
        // The last part first, as a thread that comes early to a later part would build it.
        for (std::size_t part = building.PartCount(); part-- > 0;)
            building.BuildPart(part);
        const TriangleTree parted = building.Finish();
        EXPECT_TRUE(parted.LaidOutAlike(whole)) << walls << " walls";
        std::vector<TriangleTree::Hit> hits;
        for (int i = 0; i < 200 && !triangles.empty(); ++i) {
            const Vec3 origin = {Uniform(-14, 14), Uniform(-10, 10), Uniform(0.1, 3.5)};
            ASSERT_TRUE(FindsWhatThePlainSearchFinds(parted, triangles, origin, Direction(), Uniform(0, 2), hits))
                << walls << " walls, ray " << i;
        }
    }
    // Trees of different triangles are told apart.
    const std::vector<Triangle> one = {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}};
    const std::vector<Triangle> other = {{{0, 0, 0}, {1, 0, 0}, {0, 0, 2}}};
    EXPECT_FALSE(TriangleTree(one).LaidOutAlike(TriangleTree(other)));
}

TEST_F(TriangleTreeTest, ReportsEveryHitUpToTheReachAndNoneBeyond) {
    // Squares of side 2 across the x axis at x = 1, 2 and 3, each cut along its diagonal from (y, z) = (-1, -1) to
    // (1, 1): triangle 2k lies below the diagonal, 2k + 1 above it. Every number here is exact in binary.
    std::vector<Triangle> triangles;
    for (double x = 1; x <= 3; ++x) {
        triangles.push_back({{x, -1, -1}, {0, 2, 0}, {0, 2, 2}});
        triangles.push_back({{x, -1, -1}, {0, 2, 2}, {0, 0, 2}});
    }
    const TriangleTree tree(triangles);
    struct Case {
        Vec3 origin;
        Vec3 direction;
        double window;
        std::vector<std::pair<int, double>> hits; ///< Triangle and distance, by triangle.
    };
    const Case cases[] = {
        // Along the diagonals, where both halves of each square are hit at the same distance.
        {{0, 0, 0}, unitX, 0, {{0, 1}, {1, 1}}},
        {{0, 0, 0}, unitX, 1, {{0, 1}, {1, 1}, {2, 2}, {3, 2}}},
        // Below them, so one triangle a square. A hit exactly at the reach counts, one just beyond it does not.
        {{0, 0.5, -0.5}, unitX, 1, {{0, 1}, {2, 2}}},
        {{0, 0.5, -0.5}, unitX, 1 - 1e-12, {{0, 1}}},
        {{0, 0.5, -0.5}, unitX, 2, {{0, 1}, {2, 2}, {4, 3}}},
        {{4, 0.5, -0.5}, -unitX, 1, {{2, 2}, {4, 1}}},
        // Above them, and from the middle square itself, which is not hit where the ray starts.
        {{0, -0.5, 0.5}, unitX, 8, {{1, 1}, {3, 2}, {5, 3}}},
        {{2, -0.5, 0.5}, unitX, 8, {{5, 1}}},
        // Beside the squares, and within their planes.
        {{0, 1.5, 0}, unitX, 8, {}},
        {{1, 0, 0}, unitY, 8, {}},
        {{0, 0, 0}, -unitX, 8, {}},
    };
    std::vector<TriangleTree::Hit> hits;
    for (const Case& known : cases) {
        tree.NearestHits(known.origin, known.direction, known.window, hits);
        std::vector<std::pair<int, double>> found;
        for (const TriangleTree::Hit& hit : hits)
            found.emplace_back(hit.triangle, hit.distance);
        EXPECT_EQ(found, known.hits) << "from " << known.origin.x << " " << known.origin.y << " " << known.origin.z
                                     << ", window " << known.window;
    }
}

} // namespace

TEST_F(TriangleTreeTest, GathersBoxesAsBoxAddDoesToTheBit) {
    // Corners of both signs of zero, ties and the infinities of an empty box, so that which side keeps its value shows
    // in the bits.
    const double values[] = {-0.0, 0.0, 1.0, -1.0, 2.5, Box::infinity, -Box::infinity};
    const auto value = [&] { return values[static_cast<std::size_t>(Uniform(0, std::size(values)))]; };
    const auto sameBits = [](const Box& a, const Box& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (int trial = 0; trial < 2000; ++trial) {
        Box boxes[3];
        for (Box& box : boxes) {
            if (trial % 7 != 0)
                box = {{value(), value(), value()}, {value(), value(), value()}};
        }
        Box plain = boxes[0];
        GatheredBox gathered(boxes[0]);
        ASSERT_TRUE(sameBits(gathered.Unpacked(), plain)) << "trial " << trial;
        for (int other = 1; other < 3; ++other) {
            plain.Add(boxes[other]);
            gathered.Add(GatheredBox(boxes[other]));
            ASSERT_TRUE(sameBits(gathered.Unpacked(), plain)) << "trial " << trial << ", box " << other;
        }
    }
    EXPECT_TRUE(sameBits(GatheredBox().Unpacked(), Box()));
}

TEST_F(TriangleTreeTest, BinsAKeyAsItsShareOfTheRangeDoes) {
    // The share of the range below the key, times the count of bins, rounded down, and the top of the range in the
    // last bin, as the builder once took it; ranges from padded boxes are nought or far above the smallest numbers.
    const auto plainBin = [](double key, double low, double range) {
        const double share = (key - low) / range;
        return share > 0 ? std::min(static_cast<int>(share * maxCutBins), maxCutBins - 1) : 0;
    };
    for (int trial = 0; trial < 200'000; ++trial) {
        const double low = Uniform(-1, 1) * std::pow(10.0, Uniform(-6, 6));
        const double range = trial % 50 == 0 ? 0 : std::pow(10.0, Uniform(-30, 30));
        // Keys on the bins' edges, and at both ends, as well as anywhere between.
        const double share = trial % 3 == 0   ? std::floor(Uniform(0, maxCutBins + 1)) / maxCutBins
                             : trial % 3 == 1 ? (trial % 2 ? 0.0 : 1.0)
                                              : Uniform(0, 1);
        const double key = low + share * range;
        ASSERT_EQ(CutBin(key, low, range / maxCutBins), plainBin(key, low, range))
            << "key " << key << ", low " << low << ", range " << range;
    }
    // A range too small to be divided still bins within bounds.
    const double tiny = std::numeric_limits<double>::denorm_min() * 8;
    for (const double key : {0.0, tiny / 2, tiny})
        EXPECT_EQ(CutBin(key, 0, tiny / maxCutBins), key > 0 ? maxCutBins - 1 : 0) << key;
}

TEST_F(TriangleTreeTest, CutsBinnedItemsWhereTryingEveryCutWould) {
    // Every cut between two bins in turn, the first of the cheapest kept, as the tree's builder once went through them.
    const auto cheapestCutPlain = [](std::span<const Box> boxes, std::span<const std::size_t> counts, double toBeat) {
        std::size_t total = 0;
        for (const std::size_t count : counts)
            total += count;
        BinnedCut best = {toBeat, -1};
        for (std::size_t cut = 1; cut < counts.size(); ++cut) {
            Box below;
            Box above;
            std::size_t countBelow = 0;
            for (std::size_t bin = 0; bin < counts.size(); ++bin) {
                (bin < cut ? below : above).Add(boxes[bin]);
                countBelow += bin < cut ? counts[bin] : 0;
            }
            const double cost = below.HalfArea() * static_cast<double>(countBelow) +
                                above.HalfArea() * static_cast<double>(total - countBelow);
            if (countBelow > 0 && countBelow < total && cost < best.cost)
                best = {cost, static_cast<int>(cut)};
        }
        return best;
    };
    int cuts = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        // From one bin in use to all of them; on a coarse grid of corners, so that boxes and costs often tie.
        const int binCount = 1 + trial % maxCutBins;
        const double used = Uniform(0, 1);
        std::vector<Box> boxes(binCount);
        std::vector<std::size_t> counts(binCount);
        for (int bin = 0; bin < binCount; ++bin) {
            if (Uniform(0, 1) > used)
                continue;
            counts[bin] = 1 + static_cast<std::size_t>(Uniform(0, 4));
            for (std::size_t corner = 0; corner < 2 * counts[bin]; ++corner)
                boxes[bin].Add(Vec3(std::round(Uniform(0, 4)), std::round(Uniform(0, 4)), std::round(Uniform(0, 1))));
        }
        const double toBeat = trial % 3 == 0 ? Uniform(0, 60) : Box::infinity;
        const BinnedCut expected = cheapestCutPlain(boxes, counts, toBeat);
        std::vector<int> filled;
        std::ranges::copy_if(std::views::iota(0, binCount), std::back_inserter(filled),
                             [&counts](int bin) { return counts[bin] > 0; });
        std::vector<GatheredBox> gathered;
        for (const Box& box : boxes)
            gathered.emplace_back(box);
        const BinnedCut found = CheapestCut(gathered, counts, filled, toBeat);
        ASSERT_EQ(found.bin, expected.bin) << "trial " << trial;
        ASSERT_EQ(found.cost, expected.cost) << "trial " << trial;
        cuts += found.bin >= 0;
    }
    EXPECT_GT(cuts, 1000);
}
