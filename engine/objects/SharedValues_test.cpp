#include "engine/objects/SharedValues.h"

#include <gtest/gtest.h>

#include <cmath>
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

TEST(SharedValues, HeirsKeepTheirValuesWhenTheHoldersGo) {
    Component heir;
    {
        SharedValues shared;
        shared.Lend(heir, PN_HEIGHT, 2.75);
    }
    EXPECT_EQ(heir.GetParameterValueOr(PN_HEIGHT, 0.0), 2.75);
}

} // namespace
