#include "engine/structures/FreqResponse.h"
#include "engine/structures/SimulationResources.h"
#include "engine/surfaces/Volume.h"

#include <gtest/gtest.h>

namespace {

TEST(Catalogue, MaterialsAgreeWithItuP2040) {
    SimObject::resources().init();
    const struct {
        const char* name;
        double gigahertz;
        double conductivity;
        double absPermittivity;
    } cases[] = {{"Vacuum/ air", 2.4, 0, 1},
                 {"Concrete (ITU)", 1, 0.0326, 5.34225},
                 {"Concrete (ITU)", 2.437, 0.067047, 5.33299},
                 {"Metal (ITU)", 1, 1e7, 1.798e8},
                 {"Wet ground (ITU)", 10, 2.99289, 13.0995}};
    for (const auto& row : cases) {
        double absPermittivity = 0;
        double permeability = 0;
        double conductivity = 0;
        SimObject::resources().GetMedium(row.name)->GetRelPtPbCond_fromFreq(row.gigahertz, absPermittivity,
                                                                            permeability, conductivity);
        EXPECT_NEAR(conductivity, row.conductivity, 1e-5 * row.conductivity) << row.name;
        EXPECT_NEAR(absPermittivity, row.absPermittivity, 1e-5 * row.absPermittivity) << row.name;
    }
    EXPECT_NEAR(SimObject::resources().GetMedium("Concrete (ITU)")->GetRefractiveIndex(), 2.31133, 1e-5);
    EXPECT_EQ(SimObject::resources().GetMedium("concrete (ITU)"), nullptr);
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
