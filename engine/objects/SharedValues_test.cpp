#include "engine/objects/SharedValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

namespace {

TEST(SharedValues, AValueLentIsReadAsASetOneAndNumbersObjectsAsSettingDoes) {
    SharedValues shared;
    Component setting, first, second;
    setting.Initialize();
    setting.SetQuickParameterValue(PN_BASE, 0.25, PU_NON, PM_ONE);
    setting.SetQuickParameterValue(PN_TYP, PV_TYPE_POINT_POINT_HEIGHT, PU_NON, PM_ONE);
    for (Component* lent : {&first, &second}) {
        lent->Initialize();
        shared.Lend(*lent, PN_BASE, 0.25);
        shared.Lend(*lent, PN_TYP, PV_TYPE_POINT_POINT_HEIGHT);
    }
    const int next = SimObject::ReserveId();

    // Each lent value keeps the place of the parameter that it spares.
    EXPECT_EQ(first.GetSimObjectID(), setting.GetSimObjectID() + 3);
    EXPECT_EQ(second.GetSimObjectID(), first.GetSimObjectID() + 3);
    EXPECT_EQ(next, second.GetSimObjectID() + 3);
    EXPECT_EQ(shared.Count(), 2U);
    for (const Component* lent : {&first, &second}) {
        EXPECT_EQ(lent->GetChildCount(), 0);
        for (const eParamName name : {PN_BASE, PN_TYP}) {
            const Parameter* made = setting.GetParameterp(name);
            const Parameter* read = lent->GetParameterp(name);
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(std::tuple(read->getStoreType(), read->getUnits(), read->getMult(), read->GetIndex()),
                      std::tuple(made->getStoreType(), made->getUnits(), made->getMult(), made->GetIndex()));
        }
        EXPECT_EQ(lent->GetParameterValueOr(PN_BASE, 0.0), 0.25);
        EXPECT_TRUE(lent->TestParameterValue(PN_TYP, PV_TYPE_POINT_POINT_HEIGHT));
    }

    // A change through one of them gives it its own copy, in the place that was kept, and leaves the other alone.
    first.UpdateParameterValue(PN_BASE, 1.5);
    EXPECT_EQ(first.GetParameterp(PN_BASE)->GetSimObjectID(), first.GetSimObjectID() + 1);
    EXPECT_EQ(second.GetParameterValueOr(PN_BASE, 0.0), 0.25);
    // So does lending it another value: what it owns is set.
    shared.Lend(first, PN_BASE, 2.0);
    EXPECT_EQ(first.GetParameterValueOr(PN_BASE, 0.0), 2.0);
    EXPECT_EQ(shared.Count(), 2U);
}

TEST(SharedValues, EachNameKindBitPatternUnitAndMultiplierHasAHolderOfItsOwn) {
    SharedValues shared;
    Component a, b, c, d, e, mega, giga;
    shared.Lend(a, PN_BASE, 0.0);
    shared.Lend(b, PN_BASE, -0.0);
    shared.Lend(c, PN_HEIGHT, 0.0);
    shared.Lend(d, PN_BASE, 0.0);
    shared.Lend(e, PN_RDET, PV_DETAIL_MEDIUM);
    shared.Lend(mega, PN_FREQ, 2.4, PU_HZ, PM_MEGA);
    shared.Lend(giga, PN_FREQ, 2.4, PU_HZ, PM_GIGA);
    EXPECT_EQ(shared.Count(), 6U);
    EXPECT_DOUBLE_EQ(mega.GetParameterValueOr(PN_FREQ, 0.0), 2.4e6);
    EXPECT_DOUBLE_EQ(giga.GetParameterValueOr(PN_FREQ, 0.0), 2.4e9);
    EXPECT_EQ(giga.GetParameterp(PN_FREQ)->getUnits(), PU_HZ);
    EXPECT_FALSE(std::signbit(a.GetParameterValueOr(PN_BASE, 1.0)));
    EXPECT_TRUE(std::signbit(b.GetParameterValueOr(PN_BASE, 1.0)));
    EXPECT_EQ(a.GetParameterp(PN_BASE), d.GetParameterp(PN_BASE));
    EXPECT_TRUE(e.TestParameterValue(PN_RDET, PV_DETAIL_MEDIUM));
}

TEST(SharedValues, ANameOfManyValuesIsSetOnEachTargetPastItsHolders) {
    SharedValues shared;
    std::vector<Component> targets(SharedValues::holdersPerName + 2);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        targets[i].Initialize();
        shared.Lend(targets[i], PN_HEIGHT, 2.0 + static_cast<double>(i % (targets.size() - 1)));
    }
    const int next = SimObject::ReserveId();
    EXPECT_EQ(shared.Count(), std::size_t{SharedValues::holdersPerName});
    // The one past the holders has a parameter of its own; the last one's value has a holder already.
    const Component& past = targets[SharedValues::holdersPerName];
    ASSERT_EQ(past.GetParameters().size(), 1U);
    EXPECT_EQ(past.GetParameters().front()->GetSimObjectID(), past.GetSimObjectID() + 1);
    EXPECT_TRUE(targets.back().GetParameters().empty());
    EXPECT_EQ(next, targets.back().GetSimObjectID() + 2);
    for (std::size_t i = 0; i < targets.size(); ++i)
        EXPECT_EQ(targets[i].GetParameterValueOr(PN_HEIGHT, 0.0), 2.0 + static_cast<double>(i % (targets.size() - 1)));
}

// More values than the holders found lately can keep, asked for in turns of another order each: every target must
// read its own value, from the one holder of that value.
TEST(SharedValues, ValuesAskedForInAnyOrderAreReadFromTheirOwnHolders) {
    constexpr int valueCount = 48;
    constexpr int strides[] = {1, 5, 7, 1};
    SharedValues shared;
    std::vector<std::vector<Component>> turns(std::size(strides));
    std::vector<const Parameter*> heldFirst(valueCount, nullptr);
    for (std::size_t turn = 0; turn < std::size(strides); ++turn) {
        turns[turn] = std::vector<Component>(valueCount);
        for (int step = 0; step < valueCount; ++step) {
            const int value = step * strides[turn] % valueCount;
            Component& target = turns[turn][static_cast<std::size_t>(value)];
            shared.Lend(target, PN_BASE, 0.5 * value);
            shared.Lend(target, PN_RDET, value % 2 == 0 ? PV_DETAIL_MEDIUM : PV_DETAIL_HIGH);
        }
        for (int value = 0; value < valueCount; ++value) {
            const Component& target = turns[turn][static_cast<std::size_t>(value)];
            EXPECT_EQ(target.GetParameterValueOr(PN_BASE, -1.0), 0.5 * value) << "turn " << turn;
            EXPECT_TRUE(target.TestParameterValue(PN_RDET, value % 2 == 0 ? PV_DETAIL_MEDIUM : PV_DETAIL_HIGH));
            const Parameter* read = target.GetParameterp(PN_BASE);
            if (turn == 0)
                heldFirst[static_cast<std::size_t>(value)] = read;
            EXPECT_EQ(read, heldFirst[static_cast<std::size_t>(value)]) << "turn " << turn << ", value " << value;
        }
    }
    EXPECT_EQ(shared.Count(), std::size_t{valueCount + 2});
}

using Value = SharedValues::Value;

/// What a target reads of each name, and the id that a copy of its own takes, counted from the target's: everything
/// that lending one value after another and lending them together must give alike.
struct Read {
    std::vector<std::string> values;
    std::vector<int> copyIds;
    int inherited;
    int own;
};

Read ReadOf(Component& target, std::span<const Value> values) {
    Read read{{}, {}, target.InheritedCount(), static_cast<int>(target.GetParameters().size())};
    for (const Value& value : values) {
        const Parameter* parameter = target.GetParameterp(value.name);
        if (!parameter) {
            read.values.emplace_back("none");
            continue;
        }
        std::string text;
        target.GetParameterValue(value.name, text);
        read.values.push_back(text + " " + std::to_string(parameter->getStoreType()) + " " +
                              std::to_string(parameter->getUnits()) + " " + std::to_string(parameter->getMult()));
    }
    // Each copy of its own takes the id kept for it, in the order that the values came.
    for (const Value& value : values) {
        Parameter* own = target.OwnParameter(value.name);
        read.copyIds.push_back(own ? own->GetSimObjectID() - target.GetSimObjectID() : -1);
    }
    return read;
}

void LendOneByOne(SharedValues& shared, Component& target, std::span<const Value> values) {
    for (const Value& value : values) {
        if (value.keyword)
            shared.Lend(target, value.name, static_cast<eParamValue>(value.number));
        else
            shared.Lend(target, value.name, value.number);
    }
}

// The targets are made in turn and each is numbered after the ids that the one before it kept, so equal ids mean
// that both ways keep as many, in the same places.
TEST(SharedValues, ValuesLentTogetherAreReadAsValuesLentOneByOne) {
    const std::vector<Value> faceValues = {Value::Keyword(PN_TYP, PV_TYPE_POINT_POINT_HEIGHT),
                                           Value::Keyword(PN_RDET, PV_DETAIL_MEDIUM)};
    const std::vector<Value> heights = {Value::Number(PN_BASE, -0.0), Value::Number(PN_HEIGHT, 2.75),
                                        Value::Number(PN_THICKNESS, 0.1)};
    struct Case {
        const char* what;
        std::vector<Value> values;
        /// Set on the target of its own first, or inherited by it first from another component.
        std::vector<Value> ownFirst;
        std::vector<Value> inheritedFirst;
    };
    const Case cases[] = {
        {"keywords", faceValues, {}, {}},
        {"numbers, with a negative zero", heights, {}, {}},
        {"a name that the target has of its own", heights, {Value::Number(PN_HEIGHT, 1.0)}, {}},
        {"a name that the target inherits already", heights, {}, {Value::Number(PN_BASE, 4.0)}},
        {"a name given twice", {Value::Number(PN_BASE, 1.0), Value::Number(PN_BASE, 2.0)}, {}, {}},
        {"more values than are lent together",
         {Value::Number(PN_BASE, 1.0), Value::Number(PN_HEIGHT, 2.0), Value::Number(PN_THICKNESS, 0.3),
          Value::Number(PN_WID, 0.4), Value::Keyword(PN_TYP, PV_TYPE_POLYGON_FACE)},
         {},
         {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        SharedValues alone, together;
        Component earlier;
        for (const Value& value : test.inheritedFirst)
            earlier.SetQuickParameterValue(value.name, value.number, PU_NON, PM_ONE);
        std::vector<Read> reads[2];
        int idsTaken[2] = {};
        for (int way = 0; way < 2; ++way) {
            // Three targets in turn, as the holder is made for the first and found again for the others.
            std::vector<Component> targets(3);
            const int first = SimObject::ReserveId();
            for (Component& target : targets) {
                target.Initialize();
                // In other units, which a value lent over it replaces.
                for (const Value& value : test.ownFirst)
                    target.SetQuickParameterValue(value.name, value.number, PU_M, PM_MILLI);
                if (!test.inheritedFirst.empty()) {
                    std::vector<eParamName> names;
                    for (const Value& value : test.inheritedFirst)
                        names.push_back(value.name);
                    target.InheritParameters(earlier, names);
                }
                if (way == 0)
                    LendOneByOne(alone, target, test.values);
                else
                    together.Lend(target, test.values);
            }
            idsTaken[way] = SimObject::ReserveId() - first;
            for (Component& target : targets)
                reads[way].push_back(ReadOf(target, test.values));
        }
        EXPECT_EQ(idsTaken[1], idsTaken[0]);
        ASSERT_EQ(reads[1].size(), reads[0].size());
        for (std::size_t i = 0; i < reads[0].size(); ++i) {
            EXPECT_EQ(reads[1][i].values, reads[0][i].values) << "target " << i;
            EXPECT_EQ(reads[1][i].copyIds, reads[0][i].copyIds) << "target " << i;
            EXPECT_EQ(reads[1][i].inherited, reads[0][i].inherited) << "target " << i;
            EXPECT_EQ(reads[1][i].own, reads[0][i].own) << "target " << i;
        }
    }
}

TEST(SharedValues, ValuesLentTogetherHaveOneHolderAndAChangeStaysWithItsTarget) {
    SharedValues shared;
    const Value values[] = {Value::Number(PN_BASE, 0.5), Value::Number(PN_HEIGHT, 2.5)};
    Component first, second;
    shared.Lend(first, values);
    shared.Lend(second, values);
    EXPECT_EQ(shared.Count(), 1U);
    EXPECT_TRUE(first.GetParameters().empty());
    EXPECT_EQ(first.GetParameterp(PN_HEIGHT), second.GetParameterp(PN_HEIGHT));

    first.UpdateParameterValue(PN_HEIGHT, 3.0);
    EXPECT_EQ(first.GetParameterValueOr(PN_HEIGHT, 0.0), 3.0);
    EXPECT_EQ(second.GetParameterValueOr(PN_HEIGHT, 0.0), 2.5);
    Component third;
    shared.Lend(third, values);
    EXPECT_EQ(third.GetParameterValueOr(PN_HEIGHT, 0.0), 2.5);
    EXPECT_EQ(third.GetParameterValueOr(PN_BASE, 0.0), 0.5);
    // Another value of one of the names is another group.
    const Value other[] = {Value::Number(PN_BASE, 0.5), Value::Number(PN_HEIGHT, 2.0)};
    Component fourth;
    shared.Lend(fourth, other);
    EXPECT_EQ(shared.Count(), 2U);
    EXPECT_EQ(fourth.GetParameterValueOr(PN_HEIGHT, 0.0), 2.0);
}

TEST(SharedValues, GroupsOfManyValuesAreLentOneByOnePastTheirHolders) {
    SharedValues shared;
    std::vector<Component> targets(SharedValues::holdersPerName + 2);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const Value values[] = {Value::Number(PN_BASE, 0.0), Value::Number(PN_HEIGHT, 2.0 + static_cast<double>(i))};
        shared.Lend(targets[i], values);
    }
    // The groups that did not get holders were lent one by one: one holder for the base, one for each height.
    EXPECT_EQ(shared.Count(), std::size_t{SharedValues::holdersPerName} + 1 + 2);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        EXPECT_TRUE(targets[i].GetParameters().empty()) << i;
        EXPECT_EQ(targets[i].GetParameterValueOr(PN_BASE, -1.0), 0.0) << i;
        EXPECT_EQ(targets[i].GetParameterValueOr(PN_HEIGHT, 0.0), 2.0 + static_cast<double>(i)) << i;
    }
}

TEST(SharedValues, HeirsKeepTheirValuesWhenTheHoldersGo) {
    Component heir;
    {
        SharedValues shared;
        shared.Lend(heir, PN_HEIGHT, 2.75);
    }
    EXPECT_EQ(heir.GetParameterValueOr(PN_HEIGHT, 0.0), 2.75);
}

} // namespace
