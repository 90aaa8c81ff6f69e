#include "engine/surfaces/TriangleTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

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
            tree.NearestHits(origin, direction, window, hits);
            const std::vector<TriangleTree::Hit> plain = NearestHitsPlain(triangles, origin, direction, window);
            ASSERT_EQ(hits.size(), plain.size()) << "round " << round << ", ray " << i;
            for (std::size_t hit = 0; hit < hits.size(); ++hit) {
                ASSERT_EQ(hits[hit].triangle, plain[hit].triangle) << "round " << round << ", ray " << i;
                ASSERT_EQ(hits[hit].distance, plain[hit].distance) << "round " << round << ", ray " << i;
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
}

} // namespace
