#include "engine/parameters/Parameter.h"

#include "engine/objects/Component.h"

#include <gtest/gtest.h>

namespace {

template <class T>
std::optional<T> Read(Parameter& parameter) {
    T value{};
    return parameter.getValue(&value) ? std::optional(value) : std::nullopt;
}

TEST(Parameter, HasNothingToReadUntilAValueIsStored) {
    Parameter parameter;
    EXPECT_EQ(parameter.getValue(), nullptr);
    EXPECT_FALSE(Read<double>(parameter));
    EXPECT_FALSE(parameter.testValue(PV_NONE));
    parameter.setValue(static_cast<const char*>(nullptr));
    EXPECT_EQ(Read<std::string>(parameter), "");
    EXPECT_FALSE(parameter.testValue(static_cast<const char*>(nullptr)));
}

TEST(Parameter, ScalesNumbersUnlessTheDescriptorIsAskedFor) {
    Parameter power;
    power.setValue(NUM_THOUSAND_20);
    power.setMult(PM_MILLI);
    EXPECT_EQ(Read<double>(power), 0.02);
    EXPECT_EQ(Read<int>(power), 0);

    double raw = 0;
    sParamDesc* desc = nullptr;
    ASSERT_TRUE(power.getValue(&raw, &desc));
    EXPECT_EQ(raw, 20);
    EXPECT_EQ(desc, power.getDesc());

    Parameter plain;
    plain.setValue(0.02);
    EXPECT_TRUE(plain.testValue(20.0, &desc));
    EXPECT_FALSE(plain.testValue(20.0));
}

TEST(Parameter, SaturatesInts) {
    Parameter parameter;
    parameter.setValue(2400);
    parameter.setMult(PM_MEGA);
    EXPECT_EQ(Read<int>(parameter), std::numeric_limits<int>::max());
    parameter.setValue(std::nan(""));
    EXPECT_EQ(Read<int>(parameter), 0);
}

TEST(Parameter, WritesNumbersWithSixDigitsAndIntsInFull) {
    Parameter parameter;
    for (const auto& [number, text] :
         {std::pair{2.4e9, "2.4e+09"}, {1e-7, "1e-07"}, {100000.0, "100000"}, {0.1, "0.1"}}) {
        parameter.setValue(number);
        EXPECT_STREQ(parameter.getValue(), text);
    }
    parameter.setValue(-1234567);
    EXPECT_STREQ(parameter.getValue(), "-1234567");
}

TEST(Parameter, KeepsTheSlotsThatTheStoredFormDoesNotYield) {
    Parameter parameter;
    parameter.setValue(PV_TRUE);
    EXPECT_EQ(Read<bool>(parameter), true);
    EXPECT_EQ(Read<double>(parameter), 0);
    parameter.setValue(7);
    EXPECT_TRUE(parameter.testValue(PV_TRUE));
    parameter.setValue("12"); // without a range a text yields nothing
    EXPECT_EQ(Read<int>(parameter), 7);
    EXPECT_STREQ(parameter.getValue(), "12");
}

TEST(Parameter, LooksATextUpAgainWhenItsRangeChanges) {
    Parameter channel;
    channel.setParName(PN_FREQCHAN);
    channel.setValue("7");
    EXPECT_EQ(Read<eParamValue>(channel), PV_NONE);
    channel.setDesc({.minValue = PV_CHANNEL24_1, .maxValue = PV_CHANNEL24_14});
    EXPECT_EQ(Read<eParamValue>(channel), PV_CHANNEL24_7);
    channel.getDesc()->maxValue = PV_CHANNEL5_165;
    EXPECT_EQ(Read<eParamValue>(channel), PV_CHANNEL5_7);
    channel.setValue("12abc");
    EXPECT_EQ(Read<double>(channel), 12);
}

TEST(Parameter, CopiesTheValueInItsOwnForm) {
    Parameter source;
    Parameter target;
    target.setParName(PN_TRACEDIM);
    target.setUnits(PU_M);
    source.setValue(1234.5678);
    source.SetIndex(2);
    target.Copy(&source);
    EXPECT_EQ(Read<double>(target), 1234.5678);
    EXPECT_EQ(target.GetIndex(), 2);
    EXPECT_EQ(target.getUnits(), PU_M);

    target.setValue(NUM_DIM_2D);
    source.setValue(NUM_DIM_3D);
    target.Copy(&source);
    EXPECT_EQ(Read<eParamNumber>(target), NUM_DIM_3D);
    EXPECT_EQ(Read<int>(target), 3);
}

TEST(Parameter, ComparesTheStoredValueAndNoLeftovers) {
    Parameter a;
    Parameter b;
    a.setValue(PV_TRUE);
    a.setValue(2400.0);
    b.setValue(5000.0);
    EXPECT_FALSE(a.CheckEq(&b));
    b.setValue(2400);
    EXPECT_FALSE(a.CheckEq(&b));
    b.setValue(2400.0);
    EXPECT_TRUE(a.CheckEq(&b));
    EXPECT_TRUE(static_cast<SimObject&>(a).CheckEq(&b));
    b.AddOption("x");
    EXPECT_FALSE(static_cast<SimObject&>(a).CheckEq(&b));
    EXPECT_TRUE(Parameter(b).CheckEq(&a));
}

TEST(Parameter, ANewNameLeavesWhatItsDefaultsDoNotMention) {
    Parameter parameter;
    parameter.setParName(PN_SIZ);
    EXPECT_EQ(*parameter.getDesc(), (sParamDesc{PT_DIST, PU_NON, PM_NONE, 118, 128}));
    parameter.setParName(PN_FNAM);
    EXPECT_EQ(*parameter.getDesc(), (sParamDesc{PT_INV, PU_NON, PM_NONE, 118, 128}));
    EXPECT_EQ(parameter.getOptionsType(), PO_FILE);
    EXPECT_FALSE(parameter.getIncludeZero());
    EXPECT_TRUE(parameter.ShowInDataTree());
    parameter.setParName(PN_SYSTYP);
    EXPECT_FALSE(parameter.ShowInDataTree());
}

TEST(Parameter, NeedsNoNewSimulationUnderSomeSystems) {
    struct Element : Component {
        explicit Element(const char* type) { objTypeStr.Assign(type); }
    };
    const struct {
        const char* parentType;
        eParamValue system;
        eParamName name;
        bool reSim;
    } cases[] = {
        {"OpticElement", PV_TYPE_BUILDING, PN_THICKNESS, false},
        {"OpticElement", PV_TYPE_URBAN_CITY, PN_THICKNESS, true},
        {"Barrier", PV_TYPE_BUILDING, PN_THICKNESS, true},
        {"OpticElement", PV_TYPE_TUNNEL, PN_CNT, false},
        {"OpticElement", PV_TYPE_WIRELESS, PN_CNT, true},
        {"OpticElement", PV_TYPE_BUILDING, PN_GAINTX, true},
        {"Barrier", PV_TYPE_BUILDING, PN_COLSCA, false},
    };
    for (const auto& [parentType, system, name, reSim] : cases) {
        Element element(parentType);
        element.SetParameterValue(PN_SYSTYP, system);
        EXPECT_EQ(element.SetParameterValue(name, 1.0)->ReSimOnChange(), reSim) << parentType << system << " " << name;
    }
}

TEST(Parameter, OffersTheChoicesOfItsName) {
    Parameter::paramStringOptions()[PN_MED] = {"brick", "wood"};
    const struct {
        eParamName name;
        std::vector<std::string> texts;
        bool editable;
    } cases[] = {
        {PN_RDET, {"veryLow", "low", "medium", "high", "veryHigh"}, false},
        {PN_RAYGAP, {"0.1", "0.2", "0.5", "1.0", "2.0", "5.0", "10"}, true},
        {PN_DIFFANG, {"", "1", "5", "15", "45", "90", "180", "360"}, true},
        {PN_MED, {"brick", "wood"}, true},
        {PN_VOL, {}, false},
        {PN_ORIENTATION, {}, false},
        {PN_USEOSM, {}, false},
    };
    for (const auto& expected : cases) {
        Parameter parameter;
        parameter.setParName(expected.name);
        std::vector<std::string> texts;
        bool editable = false;
        EXPECT_EQ(parameter.GetValueOptions(texts, editable), !expected.texts.empty());
        EXPECT_EQ(texts, expected.texts);
        EXPECT_EQ(editable, expected.editable);
    }
    Parameter::ClearStaticSpace();
    EXPECT_EQ(Parameter::FindStringOptions(PN_MED), nullptr);
}

} // namespace
