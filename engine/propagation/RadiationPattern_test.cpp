#include "engine/propagation/RadiationPattern.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace {

/// An array of that many members in a line, `size` apart.
void MakeLine(Array& array, int members, double size) {
    array.SetParameterValue(PN_ARRTYP, PV_SOURCE_PLANE);
    array.SetParameterValue(PN_ARRSHA, PV_LAYOUT_LINE);
    array.SetParameterValue(PN_CNT, members);
    array.SetParameterValue(PN_SIZ, size);
}

class Pattern : public testing::Test {
protected:
    void Choose(eParamValue type, std::initializer_list<std::pair<eParamName, double>> settings) {
        pattern.SetParameterValue(PN_RPAT, type);
        for (const auto& [name, value] : settings)
            pattern.SetParameterValue(name, value);
    }

    void UseFile(const char* name, std::string_view content) {
        std::ofstream(folder.File(name)) << content;
        pattern.SetParameterValue(PN_RPAT, PV_PATTERN_FROM_FILE);
        pattern.SetParameterValue(PN_RPFIL, folder.File(name));
    }

    double GainDb(double azimuthDegrees, double elevationDegrees = 0) {
        const double around = DegreesToRadians(azimuthDegrees);
        const double up = DegreesToRadians(elevationDegrees);
        double gainDb = std::nan("");
        pattern.getIntensityDB(
            VectorQUICK(std::cos(up) * std::cos(around), std::cos(up) * std::sin(around), std::sin(up)), gainDb);
        return gainDb;
    }

    ScratchFolder folder;
    RadiationPattern pattern;
};

TEST_F(Pattern, AHalfWaveDipoleHasItsNullAlongItsAxis) {
    Choose(PV_PATTERN_DIPOLE, {{PN_GAINTX, 0}});
    EXPECT_NEAR(GainDb(123), 0, 1e-9);
    EXPECT_NEAR(GainDb(0, 30), -1.76, 0.005);
    EXPECT_NEAR(GainDb(0, 39.04), -3.01, 0.005); // the textbook beam width of 78 degrees
    EXPECT_EQ(GainDb(0, 90), -120);
    EXPECT_EQ(GainDb(0, -90), -120);
    pattern.SetParameterValue(PN_RPATAX, PV_AXIS_X);
    EXPECT_EQ(GainDb(0), -120);
    EXPECT_NEAR(GainDb(0, 90), 0, 1e-9);
}

TEST_F(Pattern, ADipolesGainDependsOnItsLengthInWavelengths) {
    Choose(PV_PATTERN_DIPOLE, {{PN_GAINTX, 0}, {PN_SRCSIZ, 0.125 * 2.437e9 / 3e8}});
    EXPECT_NEAR(GainDb(0), 6.02, 0.01);
    pattern.SetParameterValue(PN_SRCSIZ, 0.125 * 5.18e9 / 3e8);
    EXPECT_NEAR(GainDb(0), -18.33, 0.01);
}

TEST_F(Pattern, ABeamIsThreeDecibelsDownAtHalfItsWidths) {
    Choose(PV_PATTERN_HPBW, {{PN_GAINTX, 10}, {PN_GAINMIN, -20}, {PN_HPBWH, 60}, {PN_HPBWV, 360}});
    for (const auto& [azimuth, gainDb] : {std::pair{0, 10}, {30, 7}, {-30, 7}, {180, -8}})
        EXPECT_NEAR(GainDb(azimuth), gainDb, 1e-9);
    EXPECT_NEAR(GainDb(180, 90), 8.5, 1e-9);
    pattern.SetParameterValue(PN_HPBWV, 20.0);
    EXPECT_NEAR(GainDb(0, -10), 7, 1e-9);
    EXPECT_EQ(GainDb(180, 80), -20);
    pattern.SetParameterValue(PN_HPBWH, 0.0);
    EXPECT_EQ(GainDb(0), 10);
    EXPECT_EQ(GainDb(1), -20);
}

TEST_F(Pattern, ReadsAPatFileAndTracesItAsItIsDrawn) {
    const DecimalCommaLocale german;
    UseFile("a.pat", "'panel',8.5,1\r\n0,8.5\r\n45,-0.999\r\n90,-1.5\r\n\r\n270,-11.5\r\n999\r\n"
                     "1,3\r\n0\r\n-90,-11.5\r\n0,8.5\r\n90,-1.5\r\n");
    EXPECT_NEAR(GainDb(0), 8.5, 1e-9);
    EXPECT_NEAR(GainDb(90), -1.5, 1e-9);
    EXPECT_NEAR(GainDb(-90), -11.5, 1e-9);
    EXPECT_NEAR(GainDb(-45), 8.5 + 10 * std::log10(0.505), 1e-9);
    EXPECT_NEAR(GainDb(0, -90), -1.5, 1e-9);
    EXPECT_EQ(pattern.GetCuts().patternDescription, "panel'");
    EXPECT_TRUE(pattern.TestParameterValue(PN_GAINTX, 8.5));

    std::vector<double> radii;
    EXPECT_TRUE(pattern.getIntensitiesDB(std::vector<VectorQUICK>{{0, 1, 0}}, radii));
    EXPECT_NEAR(radii.at(0), 0.1, 1e-9);
}

TEST_F(Pattern, ReadsAnApfFileWhoseLastCutRunsOffItsEnd) {
    UseFile("a.apf", "|MFR|Someone|\n|FREQ|2400|MHz|\n|MaxGain|6|\n|HORIZ|0|2|\n|0|6|\n|180|-4|\n"
                     "|VERT|0|2000000000|\n|0|6|\n|90|-14|\n|270|-4|\n");
    EXPECT_NEAR(GainDb(0), 6, 1e-5);
    EXPECT_NEAR(GainDb(180), -4, 1e-5);
    EXPECT_NEAR(GainDb(0, 90), -4, 1e-5);
    EXPECT_TRUE(pattern.TestParameterValue(PN_LMDA, 0.125));
    pattern.paramsUpToDate = false;
    pattern.checkParams();
    EXPECT_EQ(pattern.GetCuts().verticalSlices.size(), 1u);
}

TEST_F(Pattern, RefusesAMalformedFileAndGivesAFiniteGainWhateverItHolds) {
    for (const char* content :
         {"", ",1,1\n999\n0,0\n", "'a',1\n", "'a',1,1\n0,1\n", "'a',1,1\n999\n2000000000,2000000000\n0\n"}) {
        UseFile("bad.pat", content);
        EXPECT_FALSE(pattern.checkParams()) << content;
        EXPECT_EQ(GainDb(10), 1);
    }
    UseFile("odd.pat", "'a',nan,x\nnan,inf\n1e300,1e300\n-1e300,-1e300\n999\n1,1\n0\n5,5\n");
    EXPECT_TRUE(pattern.checkParams());
    EXPECT_TRUE(std::isfinite(GainDb(10)));
    EXPECT_TRUE(std::isfinite(GainDb(200, -5)));
    UseFile("wide.pat", "'a',0,1\n999\n1,2\n0\n-1e308,20\n1e308,20\n");
    EXPECT_NEAR(GainDb(10), 20, 1e-9);
}

TEST_F(Pattern, TwoMembersHalfAWaveApartCancelAlongTheirLine) {
    Array array;
    MakeLine(array, 2, 0.5);
    Choose(PV_PATTERN_OMNIDIRECTIONAL, {{PN_GAINTX, 2}, {PN_LMDA, 1}});
    pattern.setRadPatternArray(&array);
    EXPECT_EQ(GainDb(0), 2); // the array has no direction yet
    array.setDirection({0, 0, 1});
    EXPECT_NEAR(GainDb(90), 2, 1e-9);
    EXPECT_NEAR(GainDb(60), 2 - 3.01, 0.005);
    EXPECT_EQ(GainDb(0), 2 - 120);
    // A third member in the middle, a quarter wave from each: |1 + 2 cos(2 pi x / 4)| / 3 along the line.
    array.SetParameterValue(PN_CNT, 3);
    EXPECT_NEAR(GainDb(0), 2 - 9.542, 0.001);
    EXPECT_NEAR(GainDb(60), 2 - 1.887, 0.001);
    EXPECT_NEAR(GainDb(90), 2, 1e-9);
}

// The gains fixed beforehand are asked from several threads at once in place of the pattern: they have to give its
// bits, and its answer, for every kind of pattern.
TEST_F(Pattern, ItsFixedGainsAreItsOwnToTheBit) {
    Array array;
    MakeLine(array, 3, 0.7);
    array.setDirection({0.2, 0.1, 1});
    const auto sameAsThePattern = [&](const char* kind) {
        const RadiationPattern::Gains gains = pattern.FixedGains();
        for (int azimuth = -180; azimuth < 180; azimuth += 7) {
            for (int elevation = -90; elevation <= 90; elevation += 9) {
                const double around = DegreesToRadians(azimuth);
                const double up = DegreesToRadians(elevation);
                const VectorQUICK direction(2 * std::cos(up) * std::cos(around), 2 * std::cos(up) * std::sin(around),
                                            2 * std::sin(up));
                double ownDb = 0;
                double fixedDb = 1;
                const bool own = pattern.getIntensityDB(direction, ownDb);
                EXPECT_EQ(gains.Db(direction, fixedDb), own) << kind;
                EXPECT_EQ(std::bit_cast<std::uint64_t>(fixedDb), std::bit_cast<std::uint64_t>(ownDb))
                    << kind << " " << azimuth << " " << elevation;
            }
        }
    };
    Choose(PV_PATTERN_DIPOLE, {{PN_GAINTX, 2}, {PN_SRCSIZ, 0.8}});
    sameAsThePattern("dipole");
    Choose(PV_PATTERN_HPBW, {{PN_GAINTX, 10}, {PN_GAINMIN, -20}, {PN_HPBWH, 60}, {PN_HPBWV, 40}});
    pattern.SetParameterValue(PN_RPATAX, PV_AXIS_XYZ);
    sameAsThePattern("beam");
    UseFile("wide.pat", "'a',0,1\n999\n1,2\n0\n-1e308,20\n1e308,20\n");
    sameAsThePattern("file");
    UseFile("broken.pat", "'a',0,1\n999\n");
    sameAsThePattern("malformed file");
    Choose(PV_PATTERN_OMNIDIRECTIONAL, {{PN_GAINTX, 2}, {PN_LMDA, 1}});
    pattern.setRadPatternArray(&array);
    sameAsThePattern("array");
    Choose(PV_NONE, {});
    sameAsThePattern("none");
}

} // namespace
