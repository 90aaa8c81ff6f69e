#include "engine/scene/ParameterSetting.h"

#include "engine/evaluation/TestFloor_test.h"
#include "engine/propagation/TestPoint.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

/// Every kind of value that a table holds, with units and a multiplier of their own here and there.
constexpr ParameterSetting everyKind[] = {
    {PN_ONWLNE, "WayLine"},
    {PN_SPD, 3},
    {PN_DLY, 0.01, PU_NON, PM_MILLI},
    {PN_TYP, PV_SOURCE_POINT},
    {PN_RXPWR, NUM_SIGNED100_MINUS_20, PU_DB},
};

/// What a reader of the parameter sees of it.
auto Seen(Parameter& parameter) {
    return std::tuple(parameter.getStoreType(), parameter.getUnits(), parameter.getMult(), parameter.GetIndex(),
                      parameter.getQuickSet(), std::string(parameter.getValue()));
}

TEST(SharedSettings, ComponentsReadWhatApplyingTheTableGivesAndAreNumberedAsIfTheyHadApplied) {
    SharedSettings shared(everyKind);
    Component applied, first, second;
    applied.Initialize();
    ApplySettings(applied, everyKind);
    for (Component* given : {&first, &second}) {
        given->Initialize();
        shared.Give(*given);
    }
    const int next = SimObject::ReserveId();

    // Each value read keeps the place of the parameter that it spares.
    constexpr int step = 1 + static_cast<int>(std::size(everyKind));
    EXPECT_EQ(first.GetSimObjectID(), applied.GetSimObjectID() + step);
    EXPECT_EQ(second.GetSimObjectID(), first.GetSimObjectID() + step);
    EXPECT_EQ(next, second.GetSimObjectID() + step);
    for (Component* given : {&first, &second}) {
        EXPECT_EQ(given->GetChildCount(), 0);
        EXPECT_TRUE(given->GetIsQuickSet());
        for (const ParameterSetting& setting : everyKind) {
            Parameter* read = given->GetParameterp(setting.name);
            ASSERT_NE(read, nullptr) << setting.name;
            EXPECT_EQ(Seen(*read), Seen(*applied.GetParameterp(setting.name))) << setting.name;
        }
    }

    // A change through one of them gives it its own copy, in the place that was kept, and leaves the other alone.
    first.UpdateParameterValue(PN_SPD, 7);
    EXPECT_EQ(first.GetParameterp(PN_SPD)->GetSimObjectID(), first.GetSimObjectID() + 2);
    EXPECT_EQ(first.GetParameterValueOr(PN_SPD, 0), 7);
    EXPECT_EQ(second.GetParameterValueOr(PN_SPD, 0), 3);
}

TEST(SharedSettings, AComponentThatHasOneOfTheNamesAlreadyHasTheTableApplied) {
    SharedSettings shared(everyKind);
    Component applied, given;
    ApplySettings(applied, everyKind);
    // In other units, which a value read from elsewhere would not replace.
    given.SetQuickParameterValue(PN_DLY, 5.0, PU_S, PM_ONE);
    shared.Give(given);
    EXPECT_EQ(given.GetChildCount(), static_cast<int>(std::size(everyKind)));
    for (const ParameterSetting& setting : everyKind)
        EXPECT_EQ(Seen(*given.GetParameterp(setting.name)), Seen(*applied.GetParameterp(setting.name))) << setting.name;
}

TEST(SharedSettings, ATableThatSetsANameTwiceIsAppliedAsItsLastSettingWould) {
    static constexpr ParameterSetting twice[] = {{PN_SPD, 3}, {PN_SPD, 4, PU_NON, PM_KILO}};
    SharedSettings shared(twice);
    Component applied, given;
    ApplySettings(applied, twice);
    shared.Give(given);
    EXPECT_EQ(Seen(*given.GetParameterp(PN_SPD)), Seen(*applied.GetParameterp(PN_SPD)));
}

TEST(OpticElement, TestPointsReadTheirCommonSettingsAndKeepTheirOwnValuesApart) {
    TestFloor floor;
    const auto add = [&](double x, double radiusM) {
        floor.building.SetQuickParameterValue(PN_RXSIZ, radiusM, PU_NON, PM_ONE);
        floor.building.SetQuickParameterValue(PN_GAINRX, 3.0, PU_DBI, PM_ONE);
        const Coordinates position(x, -1, 0);
        return static_cast<TestPoint*>(SimObject::GetObjectGlobally(floor.building.NewTestPoint(&position)));
    };
    TestPoint& first = *add(1, 2.0);
    TestPoint& second = *add(2, 4.0);
    const TestPoint& third = *add(3, 4.0);

    // Each point is numbered as the one before it, parameters that it reads included.
    EXPECT_EQ(third.GetSimObjectID() - second.GetSimObjectID(), second.GetSimObjectID() - first.GetSimObjectID());
    for (TestPoint* point : {&first, &second}) {
        EXPECT_EQ(point->GetParameterValueOr(PN_ONWLNE, std::string()), "WayLine");
        EXPECT_EQ(point->GetParameterValueOr(PN_SPD, 0), 3);
        EXPECT_EQ(point->GetParameterValueOr(PN_DLY, 0.0), 0.01);
        EXPECT_TRUE(point->TestParameterValue(PN_TYP, PV_SOURCE_POINT));
        EXPECT_EQ(point->GetParameterValueOr(PN_RXPWR, 0.0), -20.0);
        EXPECT_EQ(point->GetParameterp(PN_RXPWR)->getUnits(), PU_DB);
        EXPECT_EQ(point->GetParameterValueOr(PN_GAINRX, 0.0), 3.0);
        EXPECT_EQ(point->GetParameterp(PN_GAINRX)->getUnits(), PU_DBI);
    }
    // What was passed from the element is each point's own, as it was when the point was made.
    EXPECT_EQ(first.GetParameterValueOr(PN_RXSIZ, 0.0), 2.0);
    EXPECT_EQ(second.GetParameterValueOr(PN_RXSIZ, 0.0), 4.0);
    // A change on one point is its own.
    first.UpdateParameterValue(PN_DLY, 0.5);
    EXPECT_EQ(first.GetParameterValueOr(PN_DLY, 0.0), 0.5);
    EXPECT_EQ(second.GetParameterValueOr(PN_DLY, 0.0), 0.01);
}

} // namespace
