#include "app/heatmap/CellTile.h"
#include "app/heatmap/ContourRaster.h"

#include <gtest/gtest.h>

#include <random>

namespace {

const LegendStyle kBlended{ParseLegendColors("6D4704,50E0E0,0000E0")};

ContourLevels Levels(float low, float high, int threshold1, int threshold2, int regions, LegendStyle style = kBlended) {
    ContourLevels levels;
    levels.SetContourLevels(low, high, threshold1, threshold2, style, regions);
    return levels;
}

} // namespace

TEST(ContourLevels, AutomaticLevelsHaveARoundStepAndBlendThroughTheColours) {
    const ContourLevels levels = Levels(-90, -40, -60, -80, kAutomaticRegions);
    ASSERT_EQ(levels.LevelCount(), 16);
    EXPECT_NEAR(levels.rangeLow, -91.79, 1e-6);
    EXPECT_NEAR(levels.rangeHigh, -37.41, 1e-6);
    EXPECT_EQ(levels.bandLevels, (std::array{3, 6, 7}));
    EXPECT_EQ(ToQRgb(levels.levelColors[2]), 0xFF04476Du);
    EXPECT_EQ(ToQRgb(levels.levelColors[6]), 0xFFE0E050u);
    EXPECT_EQ(ToQRgb(levels.levelColors[8]), 0xFFE07028u);
    EXPECT_EQ(ToQRgb(levels.levelColors[10]), 0xFFE00000u);
    EXPECT_EQ(ToQRgb(levels.levelColors[15]), 0xFF400000u);
    EXPECT_EQ(levels.GetBandRange(levels.levelColors[6]), (BandRange{-71, -68}));
    EXPECT_EQ(levels.GetBandRange(0x123456), BandRange());
    EXPECT_EQ(levels.GetColorMap().at({-71, -68}), 0xFFE0E050u);
}

TEST(ContourLevels, CountAndRangeFollowTheRequest) {
    struct Case {
        float low, high;
        int threshold1, threshold2, regions, count;
        double rangeLow, rangeHigh;
    };
    for (const Case& c : {Case{37.2f, 88.9f, 40, 60, kAutomaticRegions, 16, 35.01, 90.99},
                          {0, 100, 20, 40, 20, 20, 0, 100},
                          {0, 100, 25, 50, 18, 16, 0, 100},
                          {0, 100, 25, 50, 5, 5, 0, 100},
                          {50, 50, 50, 50, 1, 1, 50, 51},
                          {30, 35, 20, 40, 0, 1, 20, 40}}) {
        const ContourLevels levels = Levels(c.low, c.high, c.threshold1, c.threshold2, c.regions);
        EXPECT_EQ(levels.LevelCount(), c.count);
        EXPECT_NEAR(levels.rangeLow, c.rangeLow, 1e-6);
        EXPECT_NEAR(levels.rangeHigh, c.rangeHigh, 1e-6);
    }
    EXPECT_EQ(Levels(0, 100, 20, 40, 20).RangeOfLevel(4), (BandRange{20, 25}));
}

TEST(ContourLevels, DistinctBandsAreShadesOfOneHue) {
    LegendStyle style{ParseLegendColors("0000FF,008000,400000"), false};
    const ContourLevels levels = Levels(0, 6, 2, 4, 6, style);
    EXPECT_EQ(levels.levelColors, (std::vector<ColorRef>{0x3F3FFF, 0x0000C0, 0x7FFF7F, 0x008000, 0xFFBFBF, 0x400000}));
    style.darkToLight = true;
    EXPECT_EQ(Levels(0, 6, 2, 4, 6, style).levelColors[0], 0x0000C0u);
}

TEST(ContourLevels, ADifferenceScaleDarkensSteadilyAwayFromNoDifference) {
    // Blue below, white in the middle, red above: the further from zero, the darker, on both sides and in both styles.
    for (const bool blended : {true, false}) {
        for (const bool darkToLight : {false, true}) {
            const LegendStyle style{ParseLegendColors("6D4704,FFFFFF,0000E0"), blended, darkToLight, true};
            for (const auto& [low, high, regions] :
                 {std::tuple{-30.f, 20.f, kAutomaticRegions}, {-100.f, 99.f, kAutomaticRegions}, {-30.f, 20.f, 40}}) {
                const ContourLevels levels = Levels(low, high, -10, 10, regions, style);
                const int last = levels.LevelCount() - 1;
                const int upperBand = levels.bandLevels[0] + levels.bandLevels[1];
                const auto lightness = [&](int level) { return RGBToHSL(levels.levelColors[level]).lightness; };
                for (int level = 1; level < levels.bandLevels[0]; ++level)
                    EXPECT_GE(lightness(level), lightness(level - 1)) << blended << darkToLight << " " << level;
                for (int level = upperBand + 1; level <= last; ++level)
                    EXPECT_LE(lightness(level), lightness(level - 1)) << blended << darkToLight << " " << level;
                const int middle = lightness(levels.LevelOf(0));
                EXPECT_LT(lightness(0), middle - 90) << blended << darkToLight;
                EXPECT_LT(lightness(last), middle - 90) << blended << darkToLight;
                // The lowest level stays blue and the highest red.
                const QRgb lowest = ToQRgb(levels.levelColors[0]);
                const QRgb highest = ToQRgb(levels.levelColors[levels.LevelCount() - 1]);
                EXPECT_TRUE(qBlue(lowest) > qRed(lowest) && qRed(highest) > qBlue(highest)) << blended << darkToLight;
            }
        }
    }
}

TEST(ContourLevels, EveryLevelGetsAColourWhateverIsMissingOrCoincides) {
    for (int missing = 0; missing < 8; ++missing) {
        LegendStyle style = kBlended;
        for (int band = 0; band < 3; ++band)
            style.colors[band] = missing >> band & 1 ? kNoLegendColor : style.colors[band];
        for (auto [threshold1, threshold2] : {std::pair{0, 0}, {5, 5}, {10, 10}, {-9, 99}}) {
            for (int regions : {kAutomaticRegions, 1, 2, 255}) {
                const ContourLevels levels = Levels(0, 10, threshold1, threshold2, regions, style);
                EXPECT_EQ(levels.bandLevels[0] + levels.bandLevels[1] + levels.bandLevels[2], levels.LevelCount());
                for (ColorRef color : levels.levelColors)
                    ASSERT_TRUE(color > 0 && color <= 0xFFFFFF);
            }
        }
    }
}

TEST(ContourRaster, EveryPixelHasTheColourOfItsBilinearValue) {
    std::mt19937 random(1);
    std::vector<float> values(7 * 5);
    std::ranges::generate(values, [&] { return float(random() % 1200) / 10 - 10; });
    const ValueGrid grid{values, 7, 5};
    EXPECT_FLOAT_EQ(grid.At(0.5, 0.5), (values[0] + values[1] + values[7] + values[8]) / 4);
    EXPECT_EQ(grid.At(9, -3), values[6]);

    const ContourLevels levels = Levels(-100, 0, -80, -60, 20);
    const GridPlacement placement{{4.3, 70}, 13.7, -13.7};
    const QImage image = RasterizeContours(grid, levels, {100, 77}, placement, -100);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int level = levels.LevelOf(grid.At(placement.ColumnAt(x), placement.RowAt(y)) - 100);
            ASSERT_EQ(image.pixel(x, y), ToQRgb(levels.levelColors[level])) << x << "," << y;
        }
    }
    EXPECT_TRUE(RasterizeContours({}, levels, {10, 10}, placement).isNull());
}

TEST(CellTile, ALoneCornerKeepsAQuarterDisc) {
    EXPECT_EQ(TileAlternatives({1, 1, 1, 2}), (TileCorners{1, 1, 1, 1}));
    EXPECT_EQ(TileAlternatives({1, 1, 2, 3}), (TileCorners{1, 1, 1, 1}));
    for (const TileCorners& balanced : {TileCorners{1, 1, 2, 2}, {1, 2, 1, 2}, {1, 2, 3, 4}})
        EXPECT_EQ(TileAlternatives(balanced), balanced);

    QImage image(100, 100, QImage::Format_ARGB32);
    const TilePattern whole{image.rect(), image.rect()};
    constexpr QRgb kRed = 0xFFFF0000;
    constexpr QRgb kBlue = 0xFF0000FF;
    RenderCellTile(image, whole, {kRed, kRed, kRed, kBlue}, TileMode::Color);
    EXPECT_EQ(image.pixel(33, 66), kBlue);
    EXPECT_EQ(image.pixel(37, 62), kRed);

    RenderCellTile(image, whole, {0, 1, 1, 1}, TileMode::Coverage);
    double cleared = 0;
    for (int pixel = 0; pixel < 100 * 100; ++pixel)
        cleared += 1 - qAlpha(image.pixel(pixel % 100, pixel / 100)) / 255.0;
    EXPECT_NEAR(cleared, M_PI * 50 * 50 / 4, 3);
    EXPECT_EQ(image.pixel(0, 0), 0u);
}
