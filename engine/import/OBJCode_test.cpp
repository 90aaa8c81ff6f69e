#include "engine/import/ModelChecks_test.h"
#include "engine/import/OBJCode.h"
#include "engine/import/TestFiles_test.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using Triangles = std::vector<std::array<int, 3>>;

class OBJCodeTest : public testing::Test {
protected:
    bool Load(std::string_view text, bool centre = false) {
        WriteFile(path, text);
        return model.loadFile(path, centre);
    }

    /// Point, texture or normal keys of every triangle, in key order.
    Triangles Keys(std::array<int, 3> triangle::*field) const {
        Triangles found;
        for (const auto& object : model.objects)
            for (const auto& [key, made] : object->triangles)
                found.push_back(made.*field);
        return found;
    }

    ScratchFolder folder;
    std::string path = folder.File("mesh.obj");
    OBJCode model;
};

TEST_F(OBJCodeTest, FansEveryPolygonAndResolvesRelativeIndices) {
    const std::string square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
    const struct {
        const char* faces;
        Triangles triangles;
    } cases[] = {
        {"f 1 2 3 4\n", {{0, 1, 2}, {0, 2, 3}}},
        {"f -4 -3 -2 -1\n", {{0, 1, 2}, {0, 2, 3}}},
        {"f 1 2 9\n", {}},
        {"f 1 2\nf 3\nf\n", {}},
        {"f 1 0 2\nf 1 2 -5\n", {}},
        {"f 1 2 99999999999999999999\nf 1 2 3x\n", {}},
        {"f 4 3 2 1\nvt 0 0\n# f 1 2 3\nf 1\t2   3\r\n", {{3, 2, 1}, {3, 1, 0}, {0, 1, 2}}},
        {"v 2 2 0\nf 1 2 3 4 5\n", {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}},
        // A relative index counts back from the vertices read so far.
        {"f -1 -2 -3\nv 5 5 5\nf -1 -2 -3\n", {{3, 2, 1}, {4, 3, 2}}},
    };
    for (const auto& [faces, triangles] : cases) {
        EXPECT_TRUE(Load(square + faces)) << faces;
        EXPECT_EQ(Keys(&triangle::vertex), triangles) << faces;
    }
}

TEST_F(OBJCodeTest, SplitsCornersIntoPointTextureAndNormal) {
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += "v " + std::to_string(i) + " 0 0\n";
    text += "vn 0 0 1\nvn 0 1 0\nvn 1 0 0\n";
    for (int i = 3; i < 9; ++i)
        text += "vn 1 1 " + std::to_string(i) + "\n";
    const struct {
        const char* face;
        std::array<int, 3> vertex, texture, normal;
    } cases[] = {
        {"f 1/4/7 2/5/8 3/6/9", {0, 1, 2}, {3, 4, 5}, {6, 7, 8}},
        {"f 12/345/6 1/1/1 2/2/2", {11, 0, 1}, {344, 0, 1}, {5, 0, 1}},
        {"f 1//3 2//3 3//3", {0, 1, 2}, {-1, -1, -1}, {2, 2, 2}},
        {"f 5/1 6/2 7/3", {4, 5, 6}, {0, 1, 2}, {4, 5, 6}},
        {"f 1//-1 2//-2 3//-3", {0, 1, 2}, {-1, -1, -1}, {8, 7, 6}},
        {"f 1 2 3", {0, 1, 2}, {0, 0, 0}, {0, 0, 0}},
        // Normals that name no normal line are dropped, the whole face's.
        {"f 1//10 2//1 3//1", {0, 1, 2}, {-1, -1, -1}, {0, 0, 0}},
        {"f 1/1/0 2/2/0 3/3/0", {0, 1, 2}, {0, 1, 2}, {0, 0, 0}},
        {"f 1//-10 2//1 3//1", {0, 1, 2}, {-1, -1, -1}, {0, 0, 0}},
        {"f 10/1 11/2 12/3", {9, 10, 11}, {0, 1, 2}, {0, 0, 0}},
    };
    for (const auto& [face, vertex, texture, normal] : cases) {
        ASSERT_TRUE(Load(text + face + "\n")) << face;
        EXPECT_EQ(Keys(&triangle::vertex), Triangles{vertex}) << face;
        EXPECT_EQ(Keys(&triangle::texture), Triangles{texture}) << face;
        EXPECT_EQ(Keys(&triangle::normal), Triangles{normal}) << face;
    }
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(model.getNormalCoord(1, x, y, z));
    EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({0, 1, 0}));
    EXPECT_FALSE(model.getNormalCoord(9, x, y, z));

    // Without any normal line, and with normal lines after the face.
    ASSERT_TRUE(Load("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1//1 2//2 3//2\nvn 0 0 1\nvn 0 1 0\nf 1//2 2//2 3//2\n"));
    EXPECT_EQ(Keys(&triangle::vertex), (Triangles{{0, 1, 2}, {0, 1, 2}}));
    EXPECT_EQ(Keys(&triangle::normal), (Triangles{{0, 0, 0}, {1, 1, 1}}));
    ASSERT_TRUE(Load("v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nvn 0 1 0\nf 1//2 2//2 3//3\n"));
    EXPECT_EQ(Keys(&triangle::normal), (Triangles{{0, 0, 0}}));
}

TEST_F(OBJCodeTest, CentresItsPointsButLeavesTheModelLimits) {
    model.xMin = -7;
    model.zMax = 7;
    ASSERT_TRUE(Load("v 0 0 0 1\nv 2 4 6\n", true));
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(model.getPointCoord(0, x, y, z));
    EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({-1, -2, -3}));
    ASSERT_TRUE(model.getPointCoord(1, x, y, z));
    EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({1, 2, 3}));
    double box[6] = {};
    model.checkLimits(box[0], box[1], box[2], box[3], box[4], box[5], true);
    EXPECT_EQ(std::vector<double>(box, box + 6), std::vector<double>({-7, 0, 0, 0, 0, 7}));
}

TEST_F(OBJCodeTest, ReadsNumbersInTheCLocale) {
    const DecimalCommaLocale comma;
    ASSERT_TRUE(Load("v 1.5 -2.25e1 +3\n"));
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(model.getPointCoord(0, x, y, z));
    EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({1.5, -22.5, 3}));
}

TEST_F(OBJCodeTest, RefusesWhatIsNoWholeMesh) {
    const struct {
        const char* name;
        std::string text;
        int points;
    } cases[] = {
        {"cut inside a vertex", "v 0 0 0\nv 1 2", 2},
        {"a vertex too large", "v 0 0 0\nv 1e999 0 0\n", 2},
        {"a normal that is no number", "v 0 0 0\nvn 0 0 x\n", 1},
        {"no vertices", "<osm version=\"0.6\">\n</osm>\n", 0},
        {"binary", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR v 1 2 3\n", 25), 0},
    };
    for (const auto& [name, text, points] : cases) {
        EXPECT_FALSE(Load(text)) << name;
        EXPECT_EQ(model.getPointCoordCount(), points) << name;
    }
    // What was read stays, the missing coordinate 0.
    EXPECT_FALSE(Load("v 1 2 3\nv 4 5\n"));
    double x = 9, y = 9, z = 9;
    ASSERT_TRUE(model.getPointCoord(1, x, y, z));
    EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({4, 5, 0}));
    // A number that the single-precision box cannot hold would leave the centred points not numbers: it reads as a
    // missing one, and the box of (1, 1, 1), two origins and (3, 3, 3) is centred on 1.5.
    EXPECT_FALSE(Load("v 1 1 1\nv 1e300 0 0\nv -1e300 0 0\nv 3 3 3\n", true));
    ASSERT_TRUE(model.getPointCoord(0, x, y, z));
    EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({-0.5, -0.5, -0.5}));
    ASSERT_TRUE(model.getPointCoord(1, x, y, z));
    EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({-1.5, -1.5, -1.5}));
    EXPECT_FALSE(model.loadFile(folder.File("missing.obj"), false));
    EXPECT_EQ(model.getPointCoordCount(), 0);
    const std::string shortName = "ab";
    EXPECT_FALSE(model.loadFile(shortName, false));
}

TEST_F(OBJCodeTest, ReadsTheSampleHouse) {
    ASSERT_TRUE(model.loadFile(SamplePath("building.obj"), false));
    EXPECT_EQ(model.getPointCoordCount(), 14);
    // Walls of 4, 4, 8 and 4 corners, two gables, two roof planes and the floor.
    EXPECT_EQ(model.getAllTriangleCoordCount(), 3 * (2 + 2 + 6 + 2 + 1 + 1 + 2 + 2 + 2));
    const Triangles points = Keys(&triangle::vertex);
    EXPECT_EQ(points.front(), (std::array<int, 3>{0, 4, 5}));
    EXPECT_EQ(points.back(), (std::array<int, 3>{0, 2, 3}));
    EXPECT_EQ(Keys(&triangle::normal)[12], (std::array<int, 3>{4, 4, 4}));
}

TEST_F(OBJCodeTest, SurvivesMutatedFiles) {
    const Bytes seed = ReadFile(SamplePath("building.obj"));
    ASSERT_FALSE(seed.empty());
    std::mt19937 random(14);
    const int count = MutationCount(300);
    int loaded = 0;
    for (int i = 0; i < count; ++i) {
        WriteFile(path, Mutate(seed, random));
        loaded += model.loadFile(path, i % 2 == 0);
        // Every triangle names points that exist, and every point is a number.
        ASSERT_TRUE(CornersExist(model));
        ASSERT_TRUE(PointsFinite(model));
    }
    EXPECT_GT(loaded, 0);
}

} // namespace
