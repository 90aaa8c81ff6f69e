#include "engine/import/ImageImp.h"
#include "engine/import/TestFiles_test.h"
#include "engine/import/decoders/ImageFileDecoder.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class ImageImpTest : public testing::Test {
protected:
    void SetUp() override { InstallImageDecoder(DecodeImageFile); }

    /// Loads the drawing at one scene unit per pixel, so that pixel (c, r) lies at (c - width / 2, height / 2 - r).
    template <class Ink>
    void LoadDrawing(int width, int height, Ink ink) {
        const std::string path = folder.File("drawing.png");
        WriteFile(path, MakeDrawing(width, height, ink));
        ASSERT_TRUE(image.loadFile(path));
        image.setSize(std::max(width, height));
    }

    ScratchFolder folder;
    ImageImp image;
};

TEST_F(ImageImpTest, AGreyImageBecomesACentredGridOfColouredPoints) {
    const std::string path = folder.File("grey.png");
    WriteFile(path, MakePng(4, 2, 1, {0, 51, 102, 153, 204, 255, 17, 34}));
    ASSERT_TRUE(image.loadFile(path));
    image.setSize(2.0);
    EXPECT_EQ(image.getWidth(), 4);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_EQ(image.getPointCoordCount(), 8);

    const struct {
        int pixel;
        double x, y, grey;
    } cases[] = {{0, -1.0, 0.5, 0.0}, {3, 0.5, 0.5, 0.6}, {4, -1.0, 0.0, 0.8}, {7, 0.5, 0.0, 34 / 255.0}};
    for (const auto& [pixel, x, y, grey] : cases) {
        double px = 9, py = 9, pz = 9, red = 9, green = 9, blue = 9;
        ASSERT_TRUE(image.getPointCoord(pixel, px, py, pz)) << pixel;
        EXPECT_DOUBLE_EQ(px, x) << pixel;
        EXPECT_DOUBLE_EQ(py, y) << pixel;
        EXPECT_EQ(pz, 0.0);
        // A grey pixel reads as three equal channels, not as its neighbours' bytes.
        ASSERT_TRUE(image.getPointColor(pixel, red, green, blue)) << pixel;
        EXPECT_DOUBLE_EQ(red, grey) << pixel;
        EXPECT_DOUBLE_EQ(green, grey) << pixel;
        EXPECT_DOUBLE_EQ(blue, grey) << pixel;
    }
    double x = 7, y = 7, z = 7;
    for (int outside : {8, -1, std::numeric_limits<int>::min()}) {
        EXPECT_FALSE(image.getPointCoord(outside, x, y, z)) << outside;
        EXPECT_FALSE(image.getPointColor(outside, x, y, z)) << outside;
    }
    EXPECT_EQ(x, 7);
}

/// A transparent pixel lies on white paper.
TEST_F(ImageImpTest, ColourAndAlphaChannelsGiveRedGreenAndBlue) {
    const struct {
        int channels;
        Bytes pixel;
        double red, green, blue;
    } cases[] = {
        {2, {51, 255}, 0.2, 0.2, 0.2},          {2, {51, 0}, 1.0, 1.0, 1.0},          {3, {255, 0, 51}, 1.0, 0.0, 0.2},
        {4, {0, 102, 255, 255}, 0.0, 0.4, 1.0}, {4, {0, 102, 255, 0}, 1.0, 1.0, 1.0},
    };
    for (const auto& [channels, pixel, red, green, blue] : cases) {
        const std::string path = folder.File("pixel.png");
        WriteFile(path, MakePng(1, 1, channels, pixel));
        ASSERT_TRUE(image.loadFile(path)) << channels;
        double r = 0, g = 0, b = 0;
        ASSERT_TRUE(image.getPointColor(0, r, g, b));
        EXPECT_DOUBLE_EQ(r, red) << channels;
        EXPECT_DOUBLE_EQ(g, green) << channels;
        EXPECT_DOUBLE_EQ(b, blue) << channels;
    }
}

TEST_F(ImageImpTest, TheCursorStopsAtTheLastPixel) {
    const std::string path = folder.File("square.png");
    WriteFile(path, MakePng(2, 2, 3, Bytes(12, 128)));
    ASSERT_TRUE(image.loadFile(path));
    double x = 0, y = 0, z = 0;
    // With w2 = h2 = 1, pixel (0, 0) lies at (-0.5, 0.5) and pixel (1, 1) at the origin.
    EXPECT_TRUE(image.getNextPointCoord(x, y, z));
    EXPECT_DOUBLE_EQ(x, -0.5);
    EXPECT_DOUBLE_EQ(y, 0.5);
    EXPECT_TRUE(image.getNextPointCoord(x, y, z));
    EXPECT_TRUE(image.getNextPointCoord(x, y, z));
    EXPECT_FALSE(image.getNextPointCoord(x, y, z));
    EXPECT_DOUBLE_EQ(x, 0.0);
    EXPECT_DOUBLE_EQ(y, 0.0);
    x = 5;
    EXPECT_FALSE(image.getNextPointCoord(x, y, z));
    EXPECT_FALSE(image.getNextPointColor(x, y, z));
    EXPECT_EQ(x, 5);
}

/// A plan exported with a transparent page: its line is found end to end, not the width of the image.
TEST_F(ImageImpTest, FindsALineOnATransparentPage) {
    Bytes pixels;
    for (int row = 0; row < 30; ++row)
        for (int column = 0; column < 40; ++column)
            pixels.insert(pixels.end(),
                          {0, 0, 0, static_cast<unsigned char>(row == 10 && column >= 10 && column < 30 ? 255 : 0)});
    const std::string path = folder.File("transparent.png");
    WriteFile(path, MakePng(40, 30, 4, pixels));
    ASSERT_TRUE(image.loadFile(path));
    image.setSize(40);
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    ASSERT_TRUE(image.detectEndPoints(15 - 20 + 0.5, 15 - 10 - 0.5, 0, x1, y1, z1, x2, y2, z2));
    // The first clear pixels past the ink, columns 9 and 30 of row 10.
    EXPECT_DOUBLE_EQ(x1, 9 - 20);
    EXPECT_DOUBLE_EQ(x2, 30 - 20);
    EXPECT_DOUBLE_EQ(y1, 15 - 10);
    EXPECT_DOUBLE_EQ(y2, 15 - 10);
}

TEST_F(ImageImpTest, AFileThatDoesNotDecodeLeavesNoPixelsAndSaysWhy) {
    const std::string path = folder.File("plan.png");
    WriteFile(path, std::string_view("not an image"));
    const struct {
        std::string name;
        const char* logged;
    } cases[] = {
        {path, ": it is neither a PNG nor a JPEG file\n"},
        {folder.File("missing.png"), ": the file cannot be opened\n"},
        {"ab", nullptr},
    };
    for (const auto& [name, logged] : cases) {
        Logging& log = ParvoBase::statusLog_p();
        log.ClearLog();
        EXPECT_FALSE(image.loadFile(name)) << name;
        if (logged) {
            EXPECT_NE(log.GetText().find("Cannot read the image " + name + logged), std::string::npos) << log.GetText();
        }
        EXPECT_FALSE(image.hasPixels());
        EXPECT_EQ(image.getPointCoordCount(), 0);
        double x = 0, y = 0, z = 0;
        EXPECT_FALSE(image.getNextPointCoord(x, y, z));
        EXPECT_FALSE(image.detectEndPoints(0, 0, 0, x, y, z, x, y, z));
    }
}

/// The line-end search on a 40 x 30 drawing; pixels lie at (c - 20, 15 - r), a click at pixel (15, 10) is (-5, 5).
TEST_F(ImageImpTest, FindsTheEndsOfTheLongestLineNearAClick) {
    struct Line {
        int column1, row1, column2, row2;
    };
    const struct {
        const char* name;
        std::vector<Line> ink;
        int clickColumn, clickRow;
        int end1Column, end1Row, end2Column, end2Row;
    } cases[] = {
        // The ends are the first white pixels past the ink.
        {"horizontal", {{10, 10, 29, 10}}, 15, 10, 9, 10, 30, 10},
        {"three pixels off", {{10, 10, 29, 10}}, 15, 13, 9, 10, 30, 10},
        {"vertical", {{20, 5, 20, 24}}, 22, 12, 20, 4, 20, 25},
        {"to the right border", {{25, 10, 39, 10}}, 30, 10, 24, 10, 40, 10},
        {"to the left border", {{0, 10, 14, 10}}, 5, 10, 0, 10, 15, 10},
        {"the longer arm of a cross", {{5, 10, 24, 10}, {15, 2, 15, 27}}, 15, 10, 15, 1, 15, 28},
        {"equal arms", {{5, 10, 24, 10}, {15, 3, 15, 22}}, 15, 10, 4, 10, 25, 10},
    };
    for (const auto& [name, lines, clickColumn, clickRow, c1, r1, c2, r2] : cases) {
        LoadDrawing(40, 30, [&lines](int column, int row) {
            return std::ranges::any_of(lines, [&](const Line& line) {
                return column >= line.column1 && column <= line.column2 && row >= line.row1 && row <= line.row2;
            });
        });
        double x1 = 0, y1 = 0, z1 = 1, x2 = 0, y2 = 0, z2 = 1;
        ASSERT_TRUE(image.detectEndPoints(clickColumn - 20 + 0.5, 15 - clickRow - 0.5, 0, x1, y1, z1, x2, y2, z2))
            << name;
        EXPECT_DOUBLE_EQ(x1, c1 - 20) << name;
        EXPECT_DOUBLE_EQ(y1, 15 - r1) << name;
        EXPECT_DOUBLE_EQ(x2, c2 - 20) << name;
        EXPECT_DOUBLE_EQ(y2, 15 - r2) << name;
        EXPECT_EQ(z1, 0.0);
        EXPECT_EQ(z2, 0.0);
    }
}

TEST_F(ImageImpTest, FindsNothingAwayFromInkOrForAPositionItCannotPlace) {
    LoadDrawing(40, 30, [](int column, int row) { return row == 10 && column >= 10 && column < 30; });
    const double huge = 1e300;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        double x, y;
    } cases[] = {{-5.5, 0.5}, {huge, 5.0}, {-5.0, -huge}, {nan, 5.0}, {-5.0, infinity}, {-30.0, 5.0}};
    for (const auto& [x, y] : cases) {
        double x1 = 7, y1 = 7, z1 = 7, x2 = 7, y2 = 7, z2 = 7;
        EXPECT_FALSE(image.detectEndPoints(x, y, 0, x1, y1, z1, x2, y2, z2)) << x << " " << y;
        EXPECT_EQ(x1 + y1 + z1 + x2 + y2 + z2, 42.0);
    }
    for (double size : {0.0, -40.0, nan}) {
        image.setSize(size);
        double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
        EXPECT_FALSE(image.detectEndPoints(0, 0, 0, x1, y1, z1, x2, y2, z2)) << size;
    }
}

/// The sample plan is 240 x 160 pixels: outer walls two pixels thick from (10, 10) to (229, 149), an inner wall along
/// rows 80 and 81 from column 12 to 119 that meets a wall along columns 120 and 121.
TEST_F(ImageImpTest, FindsAWallOfTheSamplePlan) {
    ASSERT_TRUE(image.loadFile(SamplePath("plan.png")));
    ASSERT_EQ(image.getWidth(), 240);
    ASSERT_EQ(image.getHeight(), 160);
    image.setSize(24.0); // a tenth of a unit a pixel; pixel (c, r) lies at (0.1 (c - 120), -0.1 (r - 80))
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    ASSERT_TRUE(image.detectEndPoints(-5.95, -0.05, 0, x1, y1, z1, x2, y2, z2)); // pixel (60, 80)
    // The run reaches through the outer wall to column 9 and through the crossing wall to column 122.
    EXPECT_NEAR(x1, -11.1, 1e-12);
    EXPECT_NEAR(y1, 0.0, 1e-12);
    EXPECT_NEAR(x2, 0.2, 1e-12);
    EXPECT_NEAR(y2, 0.0, 1e-12);
    double red = 0, green = 0, blue = 0;
    ASSERT_TRUE(image.getPointColor(30 * 240 + 30, red, green, blue));
    EXPECT_DOUBLE_EQ(red, 200 / 255.0);
    EXPECT_DOUBLE_EQ(green, 30 / 255.0);
}

TEST_F(ImageImpTest, SurvivesMutatedImages) {
    const Bytes seed = ReadFile(SamplePath("plan.png"));
    ASSERT_FALSE(seed.empty());
    std::mt19937 random(121);
    const std::string path = folder.File("plan.png");
    const int count = MutationCount(300);
    int loaded = 0;
    for (int i = 0; i < count; ++i) {
        Bytes file = i % 2 == 0 ? Mutate(seed, random) : RandomPng(random);
        RepairPngChecksums(file);
        WriteFile(path, file);
        if (!image.loadFile(path))
            continue;
        ++loaded;
        image.setSize(24.0);
        double x = 0, y = 0, z = 0;
        EXPECT_TRUE(image.getPointCoord(image.getPointCoordCount() - 1, x, y, z));
        image.detectEndPoints(-5.95, -0.05, 0, x, y, z, x, y, z);
    }
    EXPECT_GT(loaded, 0);
}

} // namespace
