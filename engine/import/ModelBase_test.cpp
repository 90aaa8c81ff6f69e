#include "engine/import/ModelBase.h"
#include "engine/import/OBJCode.h"
#include "engine/import/TestFiles_test.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ModelBase, NamesTheHeightTilesOfABoxLongitudeByLongitude) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float west, east, south, north;
        std::vector<std::string> names;
    } cases[] = {
        {7.2F, 8.9F, 45.1F, 46.5F, {"N45E007.hgt", "N46E007.hgt", "N45E008.hgt", "N46E008.hgt"}},
        {7.2F, 7.3F, 5.5F, 5.6F, {"N05E007.hgt"}},
        {-122.3F, -122.1F, -0.5F, -0.4F, {"S01W123.hgt"}},
        {0.2F, 0.5F, 0.2F, 0.5F, {"N00E000.hgt"}},
        {-0.5F, -0.2F, -0.5F, -0.2F, {"S01W001.hgt"}},
        {99.5F, 100.5F, 10.5F, 10.6F, {"N10E099.hgt", "N10E100.hgt"}},
        {7.0F, 7.0F, 45.1F, 46.5F, {}},
        // The box is clamped to the globe.
        {-500.0F, -179.5F, 89.5F, 1e30F, {"N89W180.hgt"}},
        {nan, 8.0F, 45.0F, 46.0F, {}},
    };
    for (const auto& [west, east, south, north, names] : cases) {
        const MESHCode model;
        std::vector<std::string> found;
        EXPECT_FALSE(model.GPSToFilename(west, east, south, north, found));
        EXPECT_EQ(found, names) << west << " " << south;
    }
}

TEST(ModelBase, CentresOnGivenLimitsAndWidensABox) {
    MESHCode model;
    model.points[0].set_xyz(10, 4, 2);
    double box[6] = {0, 10, 0, 4, 0, 2};
    ASSERT_TRUE(model.centreOnLimits(box[0], box[1], box[2], box[3], box[4], box[5]));
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(model.getPointCoord(0, x, y, z));
    EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({5, 2, 1}));
    EXPECT_EQ(std::vector<double>(box, box + 6), std::vector<double>({0, 10, 0, 4, 0, 2}));

    double wide[6] = {-9, 9, -9, 9, -9, 9};
    model.checkLimits(wide[0], wide[1], wide[2], wide[3], wide[4], wide[5], false);
    EXPECT_EQ(std::vector<double>(wide, wide + 6), std::vector<double>({-9, 9, -9, 9, -9, 9}));
    double narrow[6] = {0, 0, 0, 0, 0, 0};
    model.checkLimits(narrow[0], narrow[1], narrow[2], narrow[3], narrow[4], narrow[5], false);
    EXPECT_EQ(std::vector<double>(narrow, narrow + 6), std::vector<double>({-5, 5, -2, 2, -1, 1}));
    model.checkLimits(wide[0], wide[1], wide[2], wide[3], wide[4], wide[5], true);
    EXPECT_EQ(std::vector<double>(wide, wide + 6), std::vector<double>({-5, 5, -2, 2, -1, 1}));
}

/// Two objects of two and one triangles, read through the cursors.
TEST(ModelBase, TheCursorsWalkObjectsAndTrianglesAndStopAtTheEnd) {
    const ScratchFolder folder;
    const std::string path = folder.File("two.obj");
    WriteFile(path, std::string_view("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n"));
    OBJCode model;
    ASSERT_TRUE(model.loadFile(path, false));
    ASSERT_TRUE(model.resetPointCounters());
    int a = 9, b = 9, c = 9;
    ASSERT_TRUE(model.getNextTriangle(a, b, c));
    EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({0, 1, 2}));
    EXPECT_TRUE(model.nextTriangle());
    ASSERT_TRUE(model.getNextTriangle(a, b, c));
    EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({0, 2, 3}));
    EXPECT_FALSE(model.nextTriangle());
    a = 9;
    EXPECT_FALSE(model.getNextTriangle(a, b, c));
    EXPECT_FALSE(model.getTriangleNormalIndices(a, b, c));
    EXPECT_EQ(a, 9);
    EXPECT_EQ(model.getTriangleCoordCount(), 6);
    EXPECT_FALSE(model.nextObject());
    EXPECT_EQ(model.getTriangleCoordCount(), 0);
    EXPECT_EQ(model.getAllTriangleCoordCount(), 6);
    EXPECT_FALSE(model.nextObject());
    EXPECT_FALSE(model.getNextTriangle(a, b, c));

    double x = 0, y = 0, z = 0;
    int read = 0;
    while (model.getNextPointCoord(x, y, z))
        ++read;
    EXPECT_EQ(read, 3); // the fourth point is read with the answer false
    EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({0, 1, 0}));
    x = 7;
    EXPECT_FALSE(model.getNextPointCoord(x, y, z));
    EXPECT_EQ(x, 7);

    model.clearFile();
    EXPECT_FALSE(model.getPointCoord(0, x, y, z));
    EXPECT_FALSE(model.getPointColor(0, x, y, z));
    EXPECT_FALSE(model.getNormalCoord(0, x, y, z));
    EXPECT_FALSE(model.resetPointCounters());
    EXPECT_FALSE(model.getNextPointCoord(x, y, z));
    EXPECT_EQ(model.countComponents(), 0);
}

TEST(KeyedTable, KeepsKeysInOrderWhateverTheOrderOfEntry) {
    KeyedTable<int> table;
    for (int key : {5, 9, 1, 7, 9})
        table[key] = key * 10;
    std::vector<int> keys;
    for (const auto& [key, value] : table) {
        keys.push_back(key);
        EXPECT_EQ(value, key * 10);
    }
    EXPECT_EQ(keys, (std::vector<int>{1, 5, 7, 9}));
    EXPECT_EQ(table.find(4), nullptr);
    ASSERT_NE(table.find(7), nullptr);
    EXPECT_EQ(table.lastKey(), 9);
}

} // namespace
