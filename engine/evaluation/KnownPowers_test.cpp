// Whole predictions against powers worked out by hand. The source has 20 dBm on channel 6, and all gains are 0.
// Over 10 m the NLOS model takes 43.3 log10(10) + 11.5 + 20 log10(2.437) = 62.537 dB. A wall takes its thickness times
// 8.686 (2 pi f / c) |Im sqrt(eps' - j eps'')| dB/m: 47.566 dB/m for concrete and 20.787 for plasterboard, after
//   A = lambda a, c, d, f: 8.686 * 2 * math.pi * f * 1e9 / 299792458 * abs(
//       cmath.sqrt(complex(a, -17.98 * c * f**d / f)).imag)
// with (a, c, d) = (5.31, 0.0326, 0.8095) and (2.94, 0.0116, 0.7076).

#include "engine/evaluation/TestFloor_test.h"

#include <gtest/gtest.h>

namespace {

constexpr char concrete[] = "Concrete (ITU)";
constexpr char plasterboard[] = "Plasterboard (ITU)";
constexpr double noSignal = -999;

double PredictDbm(TestFloor& floor, double x, double y, double z = 0) {
    TestPoint* point = floor.AddPoint(x, y, z);
    EXPECT_EQ(floor.Run(), CalculationOutcome::Complete);
    return TestFloor::PowerDbm(point).value_or(noSignal);
}

struct Detail {
    const char* name;
    bool in3d;
    double rayGapDegrees;
};

/// The source stands at (5, -10) and the point at (15, -10).
class KnownPowers : public testing::TestWithParam<Detail> {
protected:
    static TestFloor::Options Options(eParamValue pathLoss = PV_PATHLOSS_ITU_INH_NLOS) {
        return {.widthM = 20,
                .depthM = 20,
                .in3d = GetParam().in3d,
                .rayGapDegrees = GetParam().rayGapDegrees,
                .pathLoss = pathLoss};
    }

    static double Across(TestFloor& floor) {
        const double heightM = GetParam().in3d ? 1.5 : 0;
        floor.AddSource(5, -10, heightM);
        return PredictDbm(floor, 15, -10, heightM);
    }
};

TEST_P(KnownPowers, InTheOpen) {
    for (const auto& [model, dbm] : {std::pair{PV_PATHLOSS_ITU_INH_NLOS, -42.54},
                                     {PV_PATHLOSS_ITU_INH_LOS, -37.44},
                                     {PV_PATHLOSS_EXPONENT, -40.18}}) {
        TestFloor floor(Options(model));
        EXPECT_NEAR(Across(floor), dbm, 0.01);
    }
}

TEST_P(KnownPowers, BehindOneWall) {
    for (const auto& [material, thicknessM, dbm] : {std::tuple<const char*, double, double>{concrete, 0.2, -52.05},
                                                    {plasterboard, 0.1, -44.62},
                                                    {"Metal (ITU)", 0.002, noSignal}}) {
        TestFloor floor(Options());
        floor.AddWall(10, 0, 10, -20, material, thicknessM);
        EXPECT_NEAR(Across(floor), dbm, 0.01);
    }
}

TEST_P(KnownPowers, BehindSixWallsButNotBehindSeven) {
    for (const auto& [walls, dbm] : {std::pair{6, -55.01}, {7, noSignal}}) {
        TestFloor floor(Options());
        for (int x = 6; x < 6 + walls; ++x)
            floor.AddWall(x, 0, x, -20, plasterboard, 0.1);
        EXPECT_NEAR(Across(floor), dbm, 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P(Detail, KnownPowers,
                         testing::Values(Detail{"Low", false, 2}, Detail{"Medium", true, 6}, Detail{"High", true, 3}),
                         [](const auto& test) { return test.param.name; });

class FlatFloor : public testing::Test {
protected:
    TestFloor floor{{.widthM = 20, .depthM = 20, .pathLoss = PV_PATHLOSS_ITU_INH_NLOS}};
};

TEST_F(FlatFloor, ATiltedAntennaDoesNotSendItsRaysUnderTheWalls) {
    ApplySettings(floor.building, {{PN_GAINTLT, 10.0}});
    floor.AddWall(10, 0, 10, -20, concrete, 0.2);
    floor.AddSource(5, -10);
    EXPECT_NEAR(PredictDbm(floor, 15, -10), -52.05, 0.01);
}

TEST_F(FlatFloor, ABounceOffConcreteGetsRoundMetal) {
    floor.AddWall(9, -12, 11, -12, "Metal (ITU)", 1);
    floor.AddWall(0, 0, 0, -20, concrete, 0.2);
    floor.AddSource(10, -10);
    EXPECT_NEAR(PredictDbm(floor, 10, -14), -63.99, 0.01);
}

TEST(Prediction, ABeamServesWhereItPointsAndFallsToItsFloorBehind) {
    TestFloor floor({.widthM = 30, .depthM = 30});
    ApplySettings(floor.building, {{PN_PWRWATT, 0.1},
                                   {PN_FREQCHAN, PV_CHANNEL24_6},
                                   {PN_RPAT, PV_PATTERN_HPBW},
                                   {PN_GAINTX, 10.0},
                                   {PN_HPBWH, 60.0},
                                   {PN_GAINROT, 90.0}});
    const Coordinates middle(15.0, -15.0, 0.0);
    floor.building.NewEMSource(&middle);
    // Friis gives -40.18 dBm at 10 m. Sideways, the best ray within a metre is 86 degrees off the boresight.
    EXPECT_NEAR(PredictDbm(floor, 15, -5), -40.18 + 10, 0.01);
    EXPECT_NEAR(PredictDbm(floor, 25, -15), -40.18 + 10 - 8.6, 0.01);
    EXPECT_NEAR(PredictDbm(floor, 15, -25), -40.18 - 2, 0.01);
}

TEST(Prediction, AwkwardGeometryGivesFinitePowersAndTheSameOnesAgain) {
    for (const bool in3d : {false, true}) {
        TestFloor floor({.in3d = in3d, .rayGapDegrees = 6});
        floor.AddRooms(2, 2);
        floor.AddWall(3, -3, 3, -3);
        floor.AddWall(12, -2, 12, -8, concrete, 0.5, PV_LOSS_CONDUCT_PERMITTIVITY);
        // On a corner, on a wall, and within a thick one; each with a test point right on it.
        for (const auto& [x, y] : {std::pair{5.0, -5.0}, {2.5, -5.0}, {12.0, -5.0}}) {
            floor.AddSource(x, y, in3d ? 1.5 : 0);
            floor.AddPoint(x, y, in3d ? 1.5 : 0);
        }
        floor.AddPoint(9, -5);

        std::array<std::vector<std::optional<double>>, 2> runs;
        for (auto& powers : runs) {
            ASSERT_EQ(floor.Run(), CalculationOutcome::Complete);
            std::ranges::transform(floor.building.testPoints, std::back_inserter(powers), TestFloor::PowerDbm);
        }
        EXPECT_EQ(runs[0], runs[1]);
        for (const std::optional<double>& dbm : runs[0])
            EXPECT_LT(dbm.value_or(std::nan("")), 20);
    }
}

} // namespace
