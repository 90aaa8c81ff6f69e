#include "engine/structures/FreqResponse.h"
#include "engine/structures/SimulationResources.h"
#include "engine/surfaces/Volume.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

TEST(Catalogue, MaterialsAgreeWithItuP2040) {
    SimObject::resources().init();
    // Worked out from Table 3 of ITU-R P.2040-1: eps' = a f^b, sigma = c f^d and eps'' = 17.98 sigma / f, with f in
    // GHz; the engine keeps |eps' - j eps''|. Channels 6 and 36, and the ends of the table's range.
    const struct {
        const char* name;
        double gigahertz;
        double conductivity;
        double absPermittivity;
    } cases[] = {
        {"Vacuum/ air", 2.437, 0, 1},
        {"Vacuum/ air", 5.18, 0, 1},
        {"Concrete (ITU)", 1, 0.0326, 5.34225},
        {"Concrete (ITU)", 2.437, 0.0670467, 5.33299},
        {"Concrete (ITU)", 5.18, 0.123443, 5.32726},
        {"Brick (ITU)", 2.437, 0.038, 3.76047},
        {"Brick (ITU)", 5.18, 0.038, 3.75232},
        {"Plasterboard (ITU)", 2.437, 0.021787, 2.94439},
        {"Plasterboard (ITU)", 5.18, 0.0371465, 2.94283},
        {"Wood (ITU)", 2.437, 0.0122104, 1.99204},
        {"Wood (ITU)", 5.18, 0.0273979, 1.99227},
        {"Glass (ITU)", 2.437, 0.0124392, 6.27067},
        {"Glass (ITU)", 5.18, 0.0305708, 6.2709},
        {"Ceiling board (ITU)", 2.437, 0.00140941, 1.50004},
        {"Ceiling board (ITU)", 5.18, 0.00338861, 1.50005},
        {"Chipboard (ITU)", 2.437, 0.0434717, 2.59986},
        {"Chipboard (ITU)", 5.18, 0.0782775, 2.59427},
        {"Floorboard (ITU)", 2.437, 0.0146652, 3.6616},
        {"Floorboard (ITU)", 5.18, 0.0406321, 3.66272},
        {"Metal (ITU)", 1, 1e7, 1.798e8},
        {"Metal (ITU)", 2.437, 1e7, 7.37792e7},
        {"Metal (ITU)", 5.18, 1e7, 3.47104e7},
        {"Very dry ground (ITU)", 2.437, 0.00141569, 3.00002},
        {"Very dry ground (ITU)", 5.18, 0.00946678, 3.00018},
        {"Medium dry ground (ITU)", 2.437, 0.1495, 13.7659},
        {"Medium dry ground (ITU)", 5.18, 0.511005, 12.848},
        {"Wet ground (ITU)", 2.437, 0.477533, 21.3011},
        {"Wet ground (ITU)", 5.18, 1.27268, 16.1536},
        {"Wet ground (ITU)", 10, 2.99289, 13.0995},
    };
    for (const auto& row : cases) {
        const Medium* medium = SimObject::resources().GetMedium(row.name);
        ASSERT_NE(medium, nullptr) << row.name;
        double absPermittivity = 0;
        double permeability = 0;
        double conductivity = 0;
        medium->GetRelPtPbCond_fromFreq(row.gigahertz, absPermittivity, permeability, conductivity);
        EXPECT_NEAR(conductivity, row.conductivity, 1e-5 * row.conductivity) << row.name << " at " << row.gigahertz;
        EXPECT_NEAR(absPermittivity, row.absPermittivity, 1e-5 * row.absPermittivity)
            << row.name << " at " << row.gigahertz;
        EXPECT_EQ(permeability, 1) << row.name;
    }
    EXPECT_EQ(SimObject::resources().media.size(), 13U);
    // The square root of |eps| at 1 GHz.
    EXPECT_NEAR(SimObject::resources().GetMedium("Concrete (ITU)")->GetRefractiveIndex(), 2.31133, 1e-5);
    EXPECT_EQ(SimObject::resources().GetMedium("concrete (ITU)"), nullptr);
}

TEST(Catalogue, MaterialsLoseAfterTheLossyMediumFormula) {
    SimObject::resources().init();
    // A = 8.686 (2 pi f / c) |Im sqrt(eps' - j eps'')| dB/m, with the coefficients of the table above:
    //   import cmath, math
    //   A = lambda a, b, c, d, f: 8.686 * 2 * math.pi * f * 1e9 / 299792458 * abs(
    //       cmath.sqrt(complex(a * f**b, -17.98 * c * f**d / f)).imag)
    // For a dielectric this is nearly 1636 sigma / sqrt(eps'); for metal it is the skin effect, 8.686 / skin depth.
    const struct {
        const char* name;
        double at2437MHz;
        double at5180MHz;
    } cases[] = {
        {"Vacuum/ air", 0, 0},
        {"Concrete (ITU)", 47.566, 87.600},
        {"Brick (ITU)", 32.093, 32.110},
        {"Plasterboard (ITU)", 20.787, 35.447},
        {"Wood (ITU)", 14.162, 31.776},
        {"Glass (ITU)", 8.130, 19.980},
        {"Ceiling board (ITU)", 1.883, 4.528},
        {"Chipboard (ITU)", 44.208, 79.646},
        {"Floorboard (ITU)", 12.544, 34.753},
        {"Metal (ITU)", 2694552.2, 3928472.4},
        {"Very dry ground (ITU)", 1.338, 8.945},
        {"Medium dry ground (ITU)", 65.998, 233.877},
        {"Wet ground (ITU)", 169.919, 523.243},
    };
    for (const auto& row : cases) {
        const Medium* medium = SimObject::resources().GetMedium(row.name);
        ASSERT_NE(medium, nullptr) << row.name;
        EXPECT_NEAR(medium->AttenuationDBPerM(2.437), row.at2437MHz, 2e-5 * row.at2437MHz + 5e-4) << row.name;
        EXPECT_NEAR(medium->AttenuationDBPerM(5.18), row.at5180MHz, 2e-5 * row.at5180MHz + 5e-4) << row.name;
    }
    // A lossless medium with a negative permittivity lets no wave through: its root is purely imaginary.
    Medium plasma;
    plasma.SetRelPtPbCond(-3, 0, 1, 0, 0);
    EXPECT_NEAR(plasma.AttenuationDBPerM(1), 8.686 * 2 * std::numbers::pi / 0.299792458 * std::sqrt(3), 1e-9);
}

TEST(Catalogue, RebuildsWithoutDoublingAndClearsOnlyItsOwnVolume) {
    SimulationResources& catalogue = SimObject::resources();
    catalogue.Clear();
    const Volume bystander;
    catalogue.Clear();
    EXPECT_EQ(Volume::GetVolumeFromId(bystander.volId), &bystander);

    for (int round = 0; round < 2; ++round) {
        catalogue.init();
        catalogue.init();
        EXPECT_EQ(catalogue.media.size(), 13U);
        EXPECT_EQ(Parameter::FindStringOptions(PN_MED)->size(), 13U);
        EXPECT_EQ(Parameter::FindStringOptions(PN_ANTSPEC)->size(), 6U);
        const int volumeId = catalogue.defaultVolumeId;
        EXPECT_EQ(Volume::GetVolumeFromId(volumeId)->GetMedium(), catalogue.GetMedium("Vacuum/ air"));
        catalogue.Clear();
        EXPECT_EQ(Volume::GetVolumeFromId(volumeId), nullptr);
    }
}

TEST(Medium, LooksUpTheNearestFrequencyAndTheHigherOnATie) {
    Medium medium;
    double transmission = 0;
    double reflection = 0;
    EXPECT_FALSE(medium.GetTransRef(2400, transmission, reflection));
    medium.SetTransRef(2400, 1, 10);
    medium.SetTransRef(5000, 2, 20);
    for (const auto& [frequency, expected] : {std::pair{1000, 1}, {2400, 1}, {3600, 1}, {3700, 2}, {7000, 2}}) {
        ASSERT_TRUE(medium.GetTransRef(frequency, transmission, reflection));
        EXPECT_EQ(transmission, expected) << frequency;
        EXPECT_EQ(reflection, 10 * expected);
    }
}

TEST(FreqResponses, MatchByHertzHoweverTheFrequencyWasEntered) {
    FreqResponseArray losses;
    EXPECT_EQ(losses.getResponse(NUM_FREQ_2400, PM_MEGA, false), nullptr);
    FreqResponse* low = losses.getResponse(NUM_FREQ_2400, PM_MEGA, true);
    Component other;
    EXPECT_EQ(losses.getResponse(other.SetParameterValue(PN_FREQ, 2400.0, PU_HZ, PM_MEGA), true), low);
    EXPECT_EQ(losses.getResponse(other.SetParameterValue(PN_FREQ, 2.4e9, PU_HZ, PM_NONE), true), low);
    FreqResponse* high = losses.getResponse(other.SetParameterValue(PN_FREQ, 5e9, PU_HZ, PM_NONE), true);
    EXPECT_EQ(losses.getResponse(NUM_FREQ_5000, PM_MEGA, true), high);

    low->SetQuickParameterValue(PN_REFLOSS, 3.0);
    EXPECT_EQ(losses.getParamAtFreq(PN_REFLOSS, 3.7e9), 3);
    EXPECT_FALSE(losses.hasParamAtFreq(PN_REFLOSS, 3.8e9));
    EXPECT_EQ(losses.getParamAtFreq(PN_REFLOSS, 3.8e9), -1);
}

} // namespace
