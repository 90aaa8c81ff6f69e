#include "engine/import/HGTCode.h"
#include "engine/import/TestFiles_test.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using Triple = std::vector<double>;

/// Where a sample of the height lies on the sphere, from the degrees of its row and column.
Triple OnSphere(double latitudeDegrees, double longitudeDegrees, double heightM) {
    const double latitude = latitudeDegrees * std::numbers::pi / 180,
                 longitude = longitudeDegrees * std::numbers::pi / 180;
    const double radius = 6371000 + heightM;
    return {radius * std::cos(latitude) * std::cos(longitude), radius * std::cos(latitude) * std::sin(longitude),
            radius * std::sin(latitude)};
}

testing::AssertionResult Near(const Triple& actual, const Triple& expected, double tolerance) {
    for (std::size_t i = 0; i < 3; ++i)
        if (!(std::abs(actual[i] - expected[i]) <= tolerance))
            return testing::AssertionFailure()
                   << testing::PrintToString(actual) << " is not " << testing::PrintToString(expected);
    return testing::AssertionSuccess();
}

class HGTCodeTest : public testing::Test {
protected:
    /// Writes the tile under the name and loads it.
    bool Load(const Bytes& tile, const std::string& name = "N45E007.hgt", bool centre = false) {
        const std::string path = folder.File(name);
        WriteFile(path, tile);
        return model.loadFile(path, centre);
    }

    Triple Point(int row, int column) const {
        double x = 0, y = 0, z = 0;
        EXPECT_TRUE(model.getPointCoord(row * 1201 + column, x, y, z)) << row << " " << column;
        return {x, y, z};
    }

    Triple Colour(int row, int column) const {
        double r = 0, g = 0, b = 0;
        EXPECT_TRUE(model.getPointColor(row * 1201 + column, r, g, b)) << row << " " << column;
        return {r, g, b};
    }

    int TriangleCount() const { return model.getAllTriangleCoordCount() / 3; }

    ScratchFolder folder;
    HGTCode model;
};

TEST_F(HGTCodeTest, AWholeTileLiesOnTheSphereFromItsNorthWesternCorner) {
    ASSERT_TRUE(Load(MakeTile([](int row, int column) { return row == 0 && column == 0 ? 500 : 100; })));
    EXPECT_EQ(model.getPointCoordCount(), 1442401);
    EXPECT_EQ(TriangleCount(), 2880000);
    EXPECT_TRUE(Near(Point(0, 0), {4393024.96, 539395.64, 4583273.54}, 0.01));
    EXPECT_TRUE(Near(Point(1200, 1200), OnSphere(46 - 1200 / 1201.0, 7 + 1200 / 1201.0, 100), 1e-6));
    EXPECT_TRUE(Near(Point(600, 300), OnSphere(46 - 600 / 1201.0, 7 + 300 / 1201.0, 100), 1e-6));
    // The extent read, in radians.
    EXPECT_DOUBLE_EQ(model.latitudeMax, 46 * std::numbers::pi / 180);
    EXPECT_DOUBLE_EQ(model.longitudeMin, 7 * std::numbers::pi / 180);
    EXPECT_DOUBLE_EQ(model.heightMin, 100);
    EXPECT_DOUBLE_EQ(model.heightMax, 500);
    // Graded from the lowest to the highest.
    EXPECT_TRUE(Near(Colour(0, 0), {0.6, 1.0, 0.6}, 1e-6));
    EXPECT_TRUE(Near(Colour(5, 5), {0.0, 0.0, 0.0}, 1e-6));
    // The first triangles of the first row.
    int a = 0, b = 0, c = 0;
    ASSERT_TRUE(model.resetPointCounters());
    ASSERT_TRUE(model.getNextTriangle(a, b, c));
    EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({0, 1201, 1202}));
    model.nextTriangle();
    ASSERT_TRUE(model.getNextTriangle(a, b, c));
    EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({0, 1, 1202}));
}

TEST_F(HGTCodeTest, AWindowLoadsItsSamplesAgainOnTheNextLoad) {
    const Bytes tile = HillTile();
    model.setGPSLimits(7.5, 7.6, 45.5, 45.6);
    for (int load = 0; load < 2; ++load) {
        ASSERT_TRUE(Load(tile)) << load;
        EXPECT_EQ(model.getPointCoordCount(), 14400) << load;
        EXPECT_EQ(TriangleCount(), 28322) << load;
        EXPECT_EQ(model.points.at(0).first, 481 * 1201 + 600);
        EXPECT_EQ(model.points.lastKey(), 600 * 1201 + 719);
    }
    EXPECT_EQ(model.window, (std::array<double, 4>{7.5, 7.6, 45.5, 45.6}));
}

TEST_F(HGTCodeTest, AWindowPastTheEdgesIsCutToTheTile) {
    const Bytes tile = MakeTile([](int, int) { return 10; });
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double west, east, south, north;
        bool loads;
        int points, triangles;
    } cases[] = {
        // The south-eastern corner: rows 1201 - trunc(0.05 * 1201) = 1141 to 1200, columns trunc(1.9 * 1201) - 1201
        // = 1080 to 1200.
        {7.9, 8.5, 44.5, 45.05, true, 60 * 121, 2 * 59 * 120},
        {-1e9, 1e9, -1e9, 1e9, true, 1442401, 2880000},
        {8.5, 9.0, 45.2, 45.3, true, 0, 0},
        {nan, 7.6, 45.5, 45.6, false, 0, 0},
        {7.5, 7.6, 45.5, nan, false, 0, 0},
    };
    for (const auto& [west, east, south, north, loads, points, triangles] : cases) {
        model.setGPSLimits(west, east, south, north);
        ASSERT_EQ(Load(tile), loads) << west;
        EXPECT_EQ(model.getPointCoordCount(), points) << west;
        EXPECT_EQ(TriangleCount(), triangles) << west;
        for (const auto& object : model.objects)
            for (const auto& [key, made] : object->triangles)
                for (int corner : made.vertex)
                    ASSERT_NE(model.points.find(corner), nullptr) << west << " " << corner;
    }
}

TEST_F(HGTCodeTest, VoidsAndPeaksAboveTenKilometresLieOnTheSphere) {
    model.setGPSLimits(7.0, 7.01, 45.99, 46.0);
    ASSERT_TRUE(Load(MakeTile([](int row, int) { return row == 0 ? -32768 : row == 1 ? 12000 : 300 + row; })));
    EXPECT_TRUE(Near(Point(0, 0), OnSphere(46, 7, 0), 1e-6));
    EXPECT_TRUE(Near(Point(1, 0), OnSphere(46 - 1 / 1201.0, 7, 0), 1e-6));
    EXPECT_TRUE(Near(Colour(0, 3), {0.3, 0.3, 0.9}, 1e-6));
    EXPECT_TRUE(Near(Colour(1, 3), {0.3, 0.3, 0.9}, 1e-6));
    float height = -1;
    ASSERT_TRUE(model.getHeightAtGPS(float(7 * std::numbers::pi / 180), float(46 * std::numbers::pi / 180), height));
    EXPECT_EQ(height, 0.0F);
    EXPECT_DOUBLE_EQ(model.heightMin, 302);
}

TEST_F(HGTCodeTest, AFlatTileTakesTheColourOfItsTop) {
    model.setGPSLimits(7.0, 7.01, 45.99, 46.0);
    ASSERT_TRUE(Load(MakeTile([](int, int) { return 250; }), "N45E007.hgt", true));
    EXPECT_TRUE(Near(Colour(2, 2), {0.6, 1.0, 0.6}, 1e-6));
    // Centred, the stored box is centred too.
    EXPECT_NEAR(model.xMin, -model.xMax, 1e-6);
    EXPECT_NEAR(model.zMin, -model.zMax, 1e-6);
    EXPECT_GT(model.zMax, 0);
}

TEST_F(HGTCodeTest, HeightsAreLookedUpToTheNorthEastAndKeptFromEarlierTiles) {
    const auto radians = [](double degrees) { return float(degrees * std::numbers::pi / 180); };
    model.setGPSLimits(7.0, 7.01, 45.99, 46.0);
    ASSERT_TRUE(Load(MakeTile([](int row, int column) { return 1000 + 10 * row + column; })));
    const struct {
        double longitude, latitude;
        bool found;
        float height;
    } cases[] = {
        {7.0, 46.0, true, 1000},
        {7.0 + 2 / 1201.0, 46.0 - 3 / 1201.0, true, 1032},
        {7.0 + 1.5 / 1201.0, 46.0 - 3.5 / 1201.0, true, 1032}, // between samples: row 3, column 2
        {7.0, 46.001, false, 0},
        {7.5, 45.995, false, 0},
    };
    for (const auto& [longitude, latitude, found, height] : cases) {
        float value = -1;
        EXPECT_EQ(model.getHeightAtGPS(radians(longitude), radians(latitude), value), found) << longitude;
        if (found) {
            EXPECT_EQ(value, height) << longitude;
        }
    }
    // A second tile, to the east.
    model.setGPSLimits(8.0, 8.01, 45.99, 46.0);
    ASSERT_TRUE(Load(MakeTile([](int, int) { return 7; }), "N45E008.hgt"));
    float value = -1;
    EXPECT_TRUE(model.getHeightAtGPS(radians(7.0), radians(46.0), value));
    EXPECT_EQ(value, 1000);
    EXPECT_TRUE(model.getHeightAtGPS(radians(8.0), radians(46.0), value));
    EXPECT_EQ(value, 7);
}

TEST_F(HGTCodeTest, OnlyTileNamesAndWholeTilesLoad) {
    float edges[4] = {-1, -1, -1, -1};
    EXPECT_FALSE(HGTCode::filenameToGPS("maps/N45W123.hgt", edges[0], edges[1], edges[2], edges[3]));
    EXPECT_EQ(std::vector<float>(edges, edges + 4), std::vector<float>({-124, -123, 45, 46}));

    const Bytes tile = MakeTile([](int, int) { return 5; });
    const struct {
        const char* name;
        std::size_t bytes;
        bool loads;
        double latitudeMax;
    } cases[] = {
        {"N45E007.hgt", tile.size(), true, 46},
        {"n45e007.hgt", tile.size(), true, 46},
        {"N45E007.SRTM.hgt", tile.size(), true, 46},
        {"s12w077.hgt", tile.size(), true, -11},
        {"tile.hgt", tile.size(), false, 0},
        {"N4E007.hgt", tile.size(), false, 0},
        {"X45E007.hgt", tile.size(), false, 0},
        {"N95E007.hgt", tile.size(), false, 0},
        {"N45E007.hgt", tile.size() - 1, false, 0},
        {"N45E007.hgt", 1000, false, 0},
        {"N45E007.hgt", 0, false, 0},
    };
    for (const auto& [name, bytes, loads, latitudeMax] : cases) {
        model.setGPSLimits(0, 0, 0, 0);
        EXPECT_EQ(Load(Bytes(tile.begin(), tile.begin() + std::ptrdiff_t(bytes)), name), loads) << name << bytes;
        if (loads) {
            EXPECT_NEAR(model.latitudeMax, latitudeMax * std::numbers::pi / 180, 1e-12) << name;
        } else {
            EXPECT_EQ(model.getPointCoordCount(), 0) << name;
            EXPECT_EQ(model.countComponents(), 0) << name;
        }
    }
    Bytes extended = tile;
    extended.push_back(0);
    EXPECT_FALSE(Load(extended));
    EXPECT_FALSE(model.loadFile(folder.File("N46E007.hgt"), false));
}

TEST_F(HGTCodeTest, SurvivesMutatedTilesNamesAndWindows) {
    const Bytes tile = HillTile();
    const std::string names[] = {"N45E007.hgt", "S00W180.hgt", "n89e179.hgt", "N45E0x7.hgt", "N90E007.hgt"};
    std::mt19937 random(104);
    const double limits[] = {7.1,
                             7.13,
                             45.6,
                             45.63,
                             0,
                             1e300,
                             -1e300,
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             46.0,
                             45.0,
                             8.0,
                             -179.9,
                             89.99};
    const int count = MutationCount(60);
    for (int i = 0; i < count; ++i) {
        Bytes mutated = tile;
        const int changes = int(random() % 8);
        for (int change = 0; change < changes; ++change)
            mutated[random() % mutated.size()] = static_cast<unsigned char>(random());
        if (random() % 8 == 0)
            mutated.resize(random() % (tile.size() + 2));
        double window[4];
        for (double& limit : window)
            limit = random() % 3 == 0 ? limits[random() % std::size(limits)] : limits[random() % 4];
        model.setGPSLimits(window[0], window[1], window[2], window[3]);
        const std::string& name = names[random() % std::size(names)];
        Load(mutated, name, random() % 2 == 0);
        EXPECT_LE(model.getPointCoordCount(), 1442401);
        for (const auto& object : model.objects)
            for (const auto& [key, made] : object->triangles)
                for (int corner : made.vertex)
                    ASSERT_NE(model.points.find(corner), nullptr);
    }
}

} // namespace
