#include "engine/import/HGTCode.h"
#include "engine/import/ModelChecks_test.h"
#include "engine/import/TestFiles_test.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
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
    // The last sample lies on the south-eastern corner, one degree from the first; the middle one in the middle.
    EXPECT_TRUE(Near(Point(1200, 1200), OnSphere(45, 8, 100), 1e-6));
    EXPECT_TRUE(Near(Point(600, 300), OnSphere(45.5, 7.25, 100), 1e-6));
    // The extent read, in radians.
    EXPECT_DOUBLE_EQ(model.latitudeMax, 46 * std::numbers::pi / 180);
    EXPECT_DOUBLE_EQ(model.latitudeMin, 45 * std::numbers::pi / 180);
    EXPECT_DOUBLE_EQ(model.longitudeMin, 7 * std::numbers::pi / 180);
    EXPECT_DOUBLE_EQ(model.longitudeMax, 8 * std::numbers::pi / 180);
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
        // Latitude 45.6 is row 480, 45.5 row 600 (the end, not read); longitude 7.5 column 600, 7.6 column 720.
        EXPECT_EQ(model.points.at(0).first, 480 * 1201 + 600);
        EXPECT_EQ(model.points.lastKey(), 599 * 1201 + 719);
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
        // The south-eastern corner: rows 1200 - 0.05 * 1200 = 1140 to 1200, columns 0.9 * 1200 = 1080 to 1200.
        {7.9, 8.5, 44.5, 45.05, true, 61 * 121, 2 * 60 * 120},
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
        ASSERT_TRUE(CornersExist(model)) << west;
    }
}

/// Rows 0 to 11 of the first columns: a void, a peak above ten kilometres, a depression 50 m below the sea, then land.
TEST_F(HGTCodeTest, VoidsAndPeaksAboveTenKilometresLieOnTheSphereAndDepressionsBelowIt) {
    model.setGPSLimits(7.0, 7.01, 45.99, 46.0);
    ASSERT_TRUE(Load(MakeTile([](int row, int) {
        return row == 0 ? -32768 : row == 1 ? 12000 : row == 2 ? -50 : 300 + row;
    })));
    EXPECT_TRUE(Near(Point(0, 0), OnSphere(46, 7, 0), 1e-6));
    EXPECT_TRUE(Near(Point(1, 0), OnSphere(46 - 1 / 1200.0, 7, 0), 1e-6));
    EXPECT_TRUE(Near(Point(2, 3), OnSphere(46 - 2 / 1200.0, 7 + 3 / 1200.0, -50), 1e-6));
    EXPECT_TRUE(Near(Colour(0, 3), {0.3, 0.3, 0.9}, 1e-6));
    EXPECT_TRUE(Near(Colour(1, 3), {0.3, 0.3, 0.9}, 1e-6));
    const auto heightAt = [this](double latitude) {
        float height = -1;
        EXPECT_TRUE(
            model.getHeightAtGPS(float(7 * std::numbers::pi / 180), float(latitude * std::numbers::pi / 180), height));
        return height;
    };
    EXPECT_EQ(heightAt(46), 0.0F);
    EXPECT_EQ(heightAt(46 - 2 / 1200.0), -50.0F);
    EXPECT_DOUBLE_EQ(model.heightMin, -50);
    EXPECT_DOUBLE_EQ(model.heightMax, 311);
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

/// Row r lies at 46 - r / 1200 degrees and column c at 7 + c / 1200; the window holds rows and columns 0 to 11. A
/// look-up takes the nearest sample, and a point more than half a spacing from every loaded sample is outside.
TEST_F(HGTCodeTest, HeightsAreLookedUpAtTheNearestSampleAndKeptFromEarlierTiles) {
    const auto radians = [](double degrees) { return float(degrees * std::numbers::pi / 180); };
    model.setGPSLimits(7.0, 7.01, 45.99, 46.0);
    ASSERT_TRUE(Load(MakeTile([](int row, int column) { return 1000 + 10 * row + column; })));
    const double spacing = 1 / 1200.0;
    const struct {
        double columns, rows; // from the north-western corner, in spacings
        bool found;
        float height;
    } cases[] = {
        {0, 0, true, 1000},       {2, 3, true, 1032},  {2.4, 3.6, true, 1042}, // nearest row 4, column 2
        {1.6, 3.4, true, 1032},                                                // nearest row 3, column 2
        {11.4, 11.4, true, 1121},                                              // the south-eastern sample of the window
        {0, -0.3, true, 1000}, // north of the tile's edge, but within the first row's reach
        {0, -1.2, false, 0},      {-1.2, 0, false, 0}, {0, 11.6, false, 0}, // south of the window
        {11.6, 5, false, 0},                                                // east of it
        {600, 500, false, 0},
    };
    for (const auto& [columns, rows, found, height] : cases) {
        float value = -1;
        EXPECT_EQ(model.getHeightAtGPS(radians(7.0 + columns * spacing), radians(46.0 - rows * spacing), value), found)
            << columns << " " << rows;
        EXPECT_EQ(value, found ? height : -1.0F) << columns << " " << rows;
    }
    // A second tile, to the east.
    model.setGPSLimits(8.0, 8.01, 45.99, 46.0);
    ASSERT_TRUE(Load(MakeTile([](int, int) { return 7; }), "N45E008.hgt"));
    float value = -1;
    EXPECT_TRUE(model.getHeightAtGPS(radians(7.0), radians(46.0), value));
    EXPECT_EQ(value, 1000);
    EXPECT_TRUE(model.getHeightAtGPS(radians(8.0), radians(46.0), value));
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(model.getHeightAtGPS(radians(7.5), radians(46.0), value));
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

/// Samples changed in place (and put back), tiles of other sizes, names that are and are not tile names, and windows
/// of any kind, mostly small ones.
TEST_F(HGTCodeTest, SurvivesMutatedTilesNamesAndWindows) {
    namespace fs = std::filesystem;
    const Bytes tile = HillTile();
    const std::string path = folder.File("N45E007.hgt");
    WriteFile(path, tile);
    std::vector<std::string> names = {path};
    for (const char* name : {"S00W180.hgt", "n89e179.SRTM.hgt", "N45E0x7.hgt", "N90E007.hgt", "plain.hgt"}) {
        fs::create_symlink(path, folder.File(name));
        names.push_back(folder.File(name));
    }
    const std::string resized = folder.File("N46E008.hgt");
    const double nan = std::numeric_limits<double>::quiet_NaN(), infinity = std::numeric_limits<double>::infinity();
    const double spans[] = {0.005, 0.02, -0.01, 1e-12, 0.3, 1e300, -1e300, infinity, nan};
    std::mt19937 random(104);
    const auto uniform = [&random](double from, double to) { return from + (to - from) * (random() % 10000) / 1e4; };
    const int count = MutationCount(150);
    for (int i = 0; i < count; ++i) {
        double window[4] = {uniform(6.8, 8.2), 0, uniform(44.8, 46.2), 0};
        window[1] = window[0] + (random() % 4 == 0 ? spans[random() % std::size(spans)] : 0.01);
        window[3] = window[2] + (random() % 4 == 0 ? spans[random() % std::size(spans)] : 0.01);
        if (random() % 1000 == 0)
            window[1] = window[0]; // the whole tile
        model.setGPSLimits(window[0], window[1], window[2], window[3]);
        const bool centre = random() % 2 == 0;
        if (random() % 5 == 0) {
            const std::size_t lengths[] = {0, 1, 2, HGTCode::tileBytes - 1, HGTCode::tileBytes + 1, random() % 5000};
            const std::size_t length = lengths[random() % std::size(lengths)];
            Bytes file(tile.begin(), tile.begin() + std::ptrdiff_t(std::min(length, tile.size())));
            file.resize(length, 0x7F);
            WriteFile(resized, file);
            EXPECT_FALSE(model.loadFile(resized, centre)) << length;
        } else {
            std::vector<std::pair<std::size_t, char>> changed;
            {
                std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
                for (int change = int(random() % 8); change > 0; --change) {
                    const std::size_t at = random() % tile.size();
                    changed.emplace_back(at, char(tile[at]));
                    file.seekp(std::streamoff(at)).put(char(random()));
                }
            }
            model.loadFile(names[random() % names.size()], centre);
            std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
            for (const auto& [at, original] : changed)
                file.seekp(std::streamoff(at)).put(original);
        }
        ASSERT_LE(model.getPointCoordCount(), 1442401);
        ASSERT_TRUE(CornersExist(model));
        double x = 0, y = 0, z = 0;
        while (model.getNextPointCoord(x, y, z))
            ASSERT_TRUE(std::isfinite(x) && std::isfinite(y) && std::isfinite(z));
    }
}

} // namespace
