#include "engine/scene/TestPointValues.h"

#include "engine/propagation/TestPoint.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr eParamName given[] = {PN_ONWLNE, PN_SPD, PN_DLY, PN_TYP, PN_RXSIZ, PN_RXPWR, PN_GAINRX};

/// All that a reader or a saved file sees of a parameter, with its id counted from its owner's.
using Seen = std::tuple<int, eParamName, eParamStoreType, std::string, eParamUnits, eParamMultiplier, int, bool, bool,
                        eParamOptionsType, eParamGroup, bool, bool, std::array<int, 2>, bool>;

Seen See(Parameter& parameter, const Component& owner) {
    const char* text = parameter.getValue();
    return {parameter.GetSimObjectID() - owner.GetSimObjectID(),
            parameter.getName(),
            parameter.getStoreType(),
            text ? text : "",
            parameter.getUnits(),
            parameter.getMult(),
            parameter.GetIndex(),
            parameter.getQuickSet(),
            parameter.ReSimOnChange(),
            parameter.getOptionsType(),
            parameter.group,
            parameter.showOptions,
            parameter.getIncludeZero(),
            parameter.getParamLimits(),
            parameter.ShowInDataTree()};
}

struct Made {
    /// Per point: the values read by name before it is saved, and its parameters in their order once saved.
    std::vector<std::vector<double>> read;
    std::vector<std::vector<Seen>> saved;
    /// The ids of the points and the next id after them, from the first point's.
    std::vector<int> places;
};

/// Makes three points of an element as a server does, with `between` done once the first is made.
Made MakePoints(bool lend, const std::function<void(Component&, Component&)>& between) {
    Component element;
    element.Initialize();
    element.SetQuickParameterValue(PN_RXSIZ, 1.0, PU_NON, PM_ONE);
    element.SetQuickParameterValue(PN_GAINRX, 2.0, PU_DBI, PM_ONE);
    TestPointValues values;
    std::vector<std::unique_ptr<TestPoint>> points;
    for (int i = 0; i < 3; ++i) {
        TestPoint& point = *points.emplace_back(std::make_unique<TestPoint>());
        point.Initialize();
        if (lend)
            values.Give(point, element);
        else
            TestPointValues::Apply(point, element);
        if (i == 0)
            between(element, point);
    }
    Made made;
    const int first = points.front()->GetSimObjectID();
    for (const auto& point : points) {
        made.places.push_back(point->GetSimObjectID() - first);
        std::vector<double>& read = made.read.emplace_back();
        for (const eParamName name : given)
            read.push_back(point->GetParameterValueOr(name, -1.0));
        read.push_back(point->GetParameterValueOr(PN_ONWLNE, std::string()) == "WayLine");
    }
    made.places.push_back(SimObject::ReserveId() - first);
    for (const auto& point : points) {
        CElement saved;
        point->ToXml(&saved, false);
        std::vector<Seen>& seen = made.saved.emplace_back();
        for (SimObject* child : point->Children()) {
            if (auto* parameter = dynamic_cast<Parameter*>(child))
                seen.push_back(See(*parameter, *point));
        }
    }
    return made;
}

} // namespace

// Lent values must read, number and save as the values set and copied would, whatever the element or a point does
// between one point and the next.
TEST(TestPointValues, PointsGivenTheValuesSeeWhatSettingAndCopyingGive) {
    const std::pair<const char*, std::function<void(Component&, Component&)>> cases[] = {
        {"nothing", [](Component&, Component&) {}},
        {"a new catch size",
         [](Component& element, Component&) { element.SetQuickParameterValue(PN_RXSIZ, 0.5, PU_NON, PM_ONE); }},
        {"a new gain in other units",
         [](Component& element, Component&) { element.SetQuickParameterValue(PN_GAINRX, 3.0, PU_DB, PM_MILLI); }},
        {"no gain", [](Component& element, Component&) { element.RemoveParameter(PN_GAINRX); }},
        {"the first point's own speed", [](Component&, Component& point) { point.UpdateParameterValue(PN_SPD, 5.0); }},
    };
    for (const auto& [name, between] : cases) {
        const Made set = MakePoints(false, between);
        const Made lent = MakePoints(true, between);
        EXPECT_EQ(lent.places, set.places) << name;
        EXPECT_EQ(lent.read, set.read) << name;
        EXPECT_EQ(lent.saved, set.saved) << name;
        EXPECT_EQ(set.saved.back().size(), std::size(given) - (std::string(name) == "no gain")) << name;
    }
}

TEST(TestPointValues, APointThatHasValuesAlreadyIsSetAndCopiedInstead) {
    Component element;
    element.SetQuickParameterValue(PN_RXSIZ, 1.0, PU_NON, PM_ONE);
    TestPointValues values;
    TestPoint owning;
    owning.SetParameterValue(PN_SPD, 7.0, PU_NON, PM_ONE);
    values.Give(owning, element);
    EXPECT_EQ(owning.InheritedCount(), 0);
    EXPECT_EQ(owning.GetParameterValueOr(PN_SPD, 0.0), 3.0);
    EXPECT_EQ(owning.GetParameterp(PN_SPD)->getStoreType(), PS_INT);
    EXPECT_EQ(owning.GetParameterValueOr(PN_RXSIZ, 0.0), 1.0);
}
