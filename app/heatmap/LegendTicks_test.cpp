#include "app/heatmap/LegendTicks.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

QString Ticks(double low, double high, int mostTicks) {
    const LegendTicks ticks = RoundLegendTicks(low, high, mostTicks);
    QStringList texts;
    for (double value : ticks.values)
        texts << FormatLegendTick(value, ticks.step);
    return texts.join(' ');
}

} // namespace

TEST(LegendTicks, AreRoundAndMeetZero) {
    for (auto [low, high, most, expected] : {
             // A difference map of -30 to 30 dB once had its numbers at -27.1, -24.3 ... and none at 0.
             std::tuple{-30.0, 30.0, 11, "-30 -20 -10 0 10 20 30"},
             {-30.0, 30.0, 13, "-30 -25 -20 -15 -10 -5 0 5 10 15 20 25 30"},
             {-27.1, 24.3, 6, "-20 -10 0 10 20"},
             {-80.0, -30.0, 11, "-80 -75 -70 -65 -60 -55 -50 -45 -40 -35 -30"},
             {-80.0, -30.0, 6, "-80 -70 -60 -50 -40 -30"},
             {-10.0, 10.0, 9, "-10 -5 0 5 10"},
             {-1.0, 1.0, 5, "-1.0 -0.5 0.0 0.5 1.0"},
             {0.3, 1.1, 5, "0.4 0.6 0.8 1.0"},
             {5.0, 80.0, 4, "20 40 60 80"},
             {-100.0, -70.0, 7, "-100 -95 -90 -85 -80 -75 -70"},
             // Ends that lie a rounding error off a step keep their tick.
             {-95.0000000001, -19.9999999999, 16, "-95 -90 -85 -80 -75 -70 -65 -60 -55 -50 -45 -40 -35 -30 -25 -20"},
         })
        EXPECT_EQ(Ticks(low, high, most).toStdString(), expected) << low << " to " << high << ", " << most;
}

TEST(LegendTicks, NeedARangeAndRoom) {
    EXPECT_TRUE(RoundLegendTicks(5, 5, 10).values.empty());
    EXPECT_TRUE(RoundLegendTicks(6, 5, 10).values.empty());
    EXPECT_TRUE(RoundLegendTicks(0, 10, 1).values.empty());
    EXPECT_EQ(FormatLegendTick(-1e-12, 0.5), "0.0");
}
