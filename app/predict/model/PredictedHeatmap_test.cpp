#include "app/predict/model/PredictedHeatmap.h"

#include <gtest/gtest.h>

namespace {

constexpr PredictLegend kLegend{-95, -20, -80, -60};

TEST(PredictedHeatmap, LiesOnThePlanByCoordinates) {
    // The grid ends at x = 24 and y = -1, a metre short of the right and the bottom edge.
    const SampleGrid grid = SampleGrid::Covering(25, 15);
    std::vector<double> powers(grid.columns * grid.rows, -100);
    powers[1 * grid.columns + 10] = -10;
    powers.back() = -52;
    const PredictedHeatmap heatmap(grid, powers, kLegend, {500, 300});
    const ContourLevels levels = kLegend.Levels();

    ASSERT_EQ(heatmap.Picture().size(), QSize(500, 300));
    EXPECT_EQ(heatmap.Picture().pixel(400, 40), ToQRgb(levels.levelColors.back()));
    EXPECT_EQ(heatmap.Picture().pixel(400, 260), ToQRgb(levels.levelColors.front()));
    EXPECT_EQ(heatmap.BandAt({20 / 25.0, 2 / 15.0}), (BandRange{-25, -20}));
    EXPECT_EQ(heatmap.BandAt({24 / 25.0, 14 / 15.0}), (BandRange{-55, -50}));
    EXPECT_EQ(heatmap.BandAt({0.999, 0.999}), (BandRange{-55, -50}));
    EXPECT_EQ(heatmap.BandAt({1.01, 0.5}), BandRange());

    const PredictedHeatmap single(SampleGrid::Covering(1, 1), {-52}, kLegend, {});
    EXPECT_EQ(single.BandAt({0.9, 0.1}), (BandRange{-55, -50}));
}

TEST(PredictedHeatmap, ImplausiblePowersTakeTheStrongestPlausibleOneIfThereIsAny) {
    std::vector<double> powers{-0.5, -30, 12, -50};
    ClampImplausiblePowers(powers);
    EXPECT_EQ(powers, (std::vector<double>{-30, -30, -30, -50}));
    powers = {3, -0.5};
    ClampImplausiblePowers(powers);
    EXPECT_EQ(powers, (std::vector<double>{3, -0.5}));
}

TEST(PredictLegend, AutomaticLimitsFollowTheResults) {
    constexpr PredictLegend automatic{0, 0, -80, -60};
    EXPECT_EQ(automatic.Fitted({}), kLegend);
    EXPECT_EQ(automatic.Fitted({-34.6, -71.9}).Tidied(), (PredictLegend{-71, -34, -71, -60}));
    EXPECT_EQ(automatic.Fitted({-100}).Tidied(), (PredictLegend{-101, -100, -100, -100}));
}

} // namespace
