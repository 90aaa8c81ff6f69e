#include "engine/objects/Component.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr eParamName asked[] = {PN_MED, PN_THICKNESS, PN_SIZ, PN_COLOR, PN_BARHGT};

struct Family {
    Component grand;
    Component lender;

    Family() {
        grand.SetParameterValue(PN_COLOR, 7.0, PU_NON, PM_ONE);
        lender.SetParameterValue(PN_MED, "Brick");
        lender.SetParameterValue(PN_THICKNESS, 0.2, PU_M, PM_ONE);
        lender.SetParameterValue(PN_BARHGT, 3.0, PU_M, PM_ONE);
        constexpr eParamName fromGrand[] = {PN_COLOR};
        lender.InheritParameters(grand, fromGrand);
    }
};

/// What the lender has of the name, own or inherited, which an heir that has nothing of it reads in the same place.
void ExpectReadsTheLender(const Component& heir, const Component& lender, const std::string& step) {
    int lent = 0;
    for (const eParamName name : asked) {
        const Parameter* expected = lender.GetParameterp(name);
        EXPECT_EQ(heir.GetParameterp(name), expected) << step << ", name " << name;
        lent += expected != nullptr;
    }
    EXPECT_EQ(heir.InheritedCount(), lent) << step;
}

} // namespace

// A lender asked for the same names again gives what it gave last: each change that finding them reads, on the
// lender or on the heir, must be seen all the same, by the next heir and by every one after it.
TEST(ComponentHeritage, HeirsAskingForTheSameNamesReadWhatTheLenderHasAfterEveryChange) {
    const struct {
        const char* change;
        std::function<void(Family&)> make;
    } changes[] = {
        {"nothing", [](Family&) {}},
        {"an own value set to another", [](Family& f) { f.lender.SetParameterValue(PN_MED, "Glass"); }},
        {"an own value set to the same", [](Family& f) { f.lender.SetParameterValue(PN_BARHGT, 3.0, PU_M, PM_ONE); }},
        {"a name gained", [](Family& f) { f.lender.SetParameterValue(PN_SIZ, 2.0, PU_M, PM_ONE); }},
        {"a name lost", [](Family& f) { f.lender.RemoveParameter(PN_THICKNESS); }},
        {"an inherited value made its own", [](Family& f) { f.lender.UpdateParameterValue(PN_COLOR, 9.0); }},
        {"an inherited value inherited again",
         [](Family& f) {
             f.grand.SetParameterValue(PN_COLOR, 8.0, PU_NON, PM_ONE);
             constexpr eParamName fromGrand[] = {PN_COLOR};
             f.lender.InheritParameters(f.grand, fromGrand);
         }},
    };
    for (const auto& [change, make] : changes) {
        Family family;
        std::vector<std::unique_ptr<Component>> heirs;
        for (int turn = 0; turn < 6; ++turn) {
            if (turn == 3)
                make(family);
            Component& heir = *heirs.emplace_back(std::make_unique<Component>());
            heir.InheritParameters(family.lender, asked);
            ExpectReadsTheLender(heir, family.lender, std::string(change) + ", turn " + std::to_string(turn));
        }
    }
}

// A lender that keeps lending its own parameter as it is set must see a negative zero and a zero apart: the heir read
// the one before, and a copy of it keeps its sign. Both ways of setting that may lend the parameter again are tried.
TEST(ComponentHeritage, AnHeirOfANegativeZeroReadsItAfterTheLenderTakesAZero) {
    constexpr eParamName thickness[] = {PN_THICKNESS};
    for (const bool restoring : {false, true}) {
        Component lender, heir;
        lender.SetParameterValue(PN_THICKNESS, 0.0, PU_M, PM_ONE);
        lender.BackupParameters();
        lender.SetParameterValue(PN_THICKNESS, -0.0, PU_M, PM_ONE);
        heir.InheritParameters(lender, thickness);
        if (restoring)
            lender.RestoreParameters();
        else
            lender.SetParameterValue(PN_THICKNESS, 0.0, PU_M, PM_ONE);
        EXPECT_FALSE(std::signbit(lender.GetParameterValueOr(PN_THICKNESS, -1.0))) << restoring;
        EXPECT_TRUE(std::signbit(heir.GetParameterValueOr(PN_THICKNESS, 1.0))) << restoring;
    }
}

TEST(ComponentHeritage, AnHeirThatHasOneOfTheNamesAlreadyIsServedNameByName) {
    Family family;
    for (int turn = 0; turn < 3; ++turn) {
        Component heir;
        heir.InheritParameters(family.lender, asked);
    }
    // Its own is overwritten with the lender's value, and one that it inherits elsewhere is replaced.
    Component owning;
    owning.SetParameterValue(PN_MED, "Wood");
    owning.InheritParameters(family.lender, asked);
    EXPECT_EQ(owning.GetParameterValueOr(PN_MED, std::string()), "Brick");
    EXPECT_EQ(owning.InheritedCount(), 3);

    Component other;
    other.SetParameterValue(PN_THICKNESS, 0.5, PU_M, PM_ONE);
    Component inheriting;
    constexpr eParamName thickness[] = {PN_THICKNESS};
    inheriting.InheritParameters(other, thickness);
    inheriting.InheritParameters(family.lender, asked);
    ExpectReadsTheLender(inheriting, family.lender, "inheriting elsewhere");

    // And the next fresh heir is served as before.
    Component fresh;
    fresh.InheritParameters(family.lender, asked);
    ExpectReadsTheLender(fresh, family.lender, "fresh");
}

TEST(ComponentHeritage, AnHeirServedFromWhatWasGivenLastTakesTheIdsOfTheCopiesItSpares) {
    Family family;
    family.lender.Initialize();
    for (int turn = 0; turn < 3; ++turn) {
        Component heir;
        heir.Initialize();
        heir.InheritParameters(family.lender, asked);
        const int next = SimObject::ReserveId();
        EXPECT_EQ(next, heir.GetSimObjectID() + 5) << "turn " << turn; // the four that the lender has, then this
        heir.UpdateParameterValue(PN_THICKNESS, 0.3);
        // The thickness is the second name that the heir was given.
        EXPECT_EQ(heir.GetParameterp(PN_THICKNESS)->GetSimObjectID(), heir.GetSimObjectID() + 2) << "turn " << turn;
        EXPECT_DOUBLE_EQ(family.lender.GetParameterValueOr(PN_THICKNESS, 0.0), 0.2);
    }
}

// The first heirs are served name by name, the later ones from what the lender gave last: every value's copy must
// take the same place in the numbering either way, that of its turn among the values that the heir was lent.
TEST(ComponentHeritage, EveryValueTakesTheIdOfItsTurnHoweverTheHeirWasServed) {
    Family family;
    family.lender.Initialize();
    for (int turn = 0; turn < 4; ++turn) {
        Component heir;
        heir.Initialize();
        heir.InheritParameters(family.lender, asked);
        int place = 0;
        for (const eParamName name : asked) {
            if (!family.lender.GetParameterp(name))
                continue;
            ++place;
            const Parameter* copy = heir.OwnParameter(name);
            ASSERT_NE(copy, nullptr) << "turn " << turn << ", name " << name;
            EXPECT_EQ(copy->GetSimObjectID(), heir.GetSimObjectID() + place) << "turn " << turn << ", name " << name;
        }
        EXPECT_EQ(place, 4) << "turn " << turn;
    }
}

// Heirs given the same list of values in one step say so with one source, and only while they hold that list alone
// and unchanged: a maker takes what it read of one for the next.
TEST(ComponentHeritage, OnlyHeirsThatHoldTheSameValuesGivenInOneStepTellTheSameSource) {
    Family family;
    std::vector<std::unique_ptr<Component>> heirs;
    const auto next = [&] {
        Component& heir = *heirs.emplace_back(std::make_unique<Component>());
        heir.InheritParameters(family.lender, asked);
        return &heir;
    };
    // Both first heirs are served name by name; the lender, asked again, keeps what it gave the second, which is
    // then all that that heir holds, as it is all that every heir after it is given.
    EXPECT_EQ(next()->GivenValuesSource(), 0U);
    const std::uint64_t source = next()->GivenValuesSource();
    EXPECT_NE(source, 0U);
    EXPECT_EQ(next()->GivenValuesSource(), source);
    EXPECT_EQ(next()->GivenValuesSource(), source);

    Component* owning = next();
    owning->SetParameterValue(PN_SIZ, 2.0, PU_M, PM_ONE);
    EXPECT_EQ(owning->GivenValuesSource(), 0U) << "a value of its own";
    Component* inheritingMore = next();
    static Component other;
    other.SetParameterValue(PN_WID, 1.0, PU_M, PM_ONE);
    constexpr eParamName width[] = {PN_WID};
    inheritingMore->InheritParameters(other, width);
    EXPECT_EQ(inheritingMore->GivenValuesSource(), 0U) << "a value from elsewhere";
    EXPECT_EQ(next()->GivenValuesSource(), source) << "unchanged, for the next";

    family.lender.SetParameterValue(PN_MED, "Glass");
    std::uint64_t after = 0;
    for (int turn = 0; turn < 3 && after == 0; ++turn)
        after = next()->GivenValuesSource();
    EXPECT_NE(after, 0U);
    EXPECT_NE(after, source) << "the lender's value changed";
}

// A maker that knows two components to be given the same values by the same steps gives the second what the first
// holds at once: it must read the very same parameters in the same order, and each copy that it makes must take the
// id that the steps would have reserved for it, a value that a later step replaced included.
TEST(ComponentHeritage, AnHeirGivenWhatAnotherHoldsReadsItAndNumbersItAsTheStepsWould) {
    Family family;
    family.lender.Initialize();
    Component other;
    other.SetParameterValue(PN_THICKNESS, 0.5, PU_M, PM_ONE);
    other.SetParameterValue(PN_WID, 1.5, PU_M, PM_ONE);
    constexpr eParamName fromOther[] = {PN_WID, PN_THICKNESS};
    const auto bySteps = [&](Component& heir) {
        heir.InheritParameters(family.lender, asked);
        heir.InheritParameters(other, fromOther);
    };
    constexpr eParamName read[] = {PN_MED, PN_THICKNESS, PN_COLOR, PN_BARHGT, PN_WID};
    /// Where each copy falls in the numbering, from the heir's own id.
    const auto copyPlaces = [&](Component& heir) {
        std::vector<int> places;
        for (const eParamName name : read)
            places.push_back(heir.OwnParameter(name)->GetSimObjectID() - heir.GetSimObjectID());
        return places;
    };

    Component first;
    first.Initialize();
    bySteps(first);
    Component::InheritedValues kept;
    ASSERT_TRUE(first.KeepInherited(kept));
    EXPECT_EQ(kept.Count(), std::size(read));
    Component stepped;
    stepped.Initialize();
    bySteps(stepped);
    Component given;
    given.Initialize();
    ASSERT_TRUE(given.InheritKept(kept));
    EXPECT_EQ(SimObject::ReserveId(), given.GetSimObjectID() + 1 + static_cast<int>(std::size(read)));
    for (const eParamName name : read)
        EXPECT_EQ(given.GetParameterp(name), first.GetParameterp(name)) << "name " << name;
    EXPECT_EQ(given.GetParameterValueOr(PN_THICKNESS, 0.0), 0.5);
    EXPECT_TRUE(given.FindsAsIn(first));
    EXPECT_EQ(copyPlaces(given), copyPlaces(stepped));
    // Where an object holds an id among those that the values would take, both ways pass over it alike.
    const auto placesPastAHeldId = [&](const auto& give) {
        Component heir;
        heir.Initialize();
        Component holder;
        holder.InitializeReserved(heir.GetSimObjectID() + 3);
        give(heir);
        return copyPlaces(heir);
    };
    std::vector<int> pastHeld = copyPlaces(stepped);
    for (int& place : pastHeld)
        place += place >= 3 ? 1 : 0;
    EXPECT_EQ(placesPastAHeldId(bySteps), pastHeld);
    EXPECT_EQ(placesPastAHeldId([&](Component& heir) { ASSERT_TRUE(heir.InheritKept(kept)); }), pastHeld);

    // What it could not pass on whole is not kept, and an heir that holds something already takes nothing.
    Component owning;
    owning.SetParameterValue(PN_SIZ, 1.0, PU_M, PM_ONE);
    bySteps(owning);
    EXPECT_FALSE(owning.KeepInherited(kept));
    EXPECT_EQ(kept.Count(), 0U);
    EXPECT_FALSE(family.lender.KeepInherited(kept)) << "it lends";
    ASSERT_TRUE(first.KeepInherited(kept));
    Component inheriting;
    constexpr eParamName width[] = {PN_WID};
    inheriting.InheritParameters(other, width);
    EXPECT_FALSE(inheriting.InheritKept(kept));
    EXPECT_EQ(inheriting.InheritedCount(), 1);
    Component ownsOne;
    ownsOne.SetParameterValue(PN_SIZ, 1.0, PU_M, PM_ONE);
    EXPECT_FALSE(ownsOne.InheritKept(kept));
    EXPECT_EQ(ownsOne.InheritedCount(), 0);
}

// A maker that has each new lender's heir inherit the same names takes what the last heir was given while the new
// lender was given the same values: any change to what the lender reads them from must be seen by its heir.
TEST(ComponentHeritage, HeirsOfLendersGivenTheSameValuesReadWhatTheirOwnLenderHas) {
    static Component other;
    other.SetParameterValue(PN_SIZ, 4.0, PU_M, PM_ONE);
    other.SetParameterValue(PN_COLOR, 5.0, PU_NON, PM_ONE);
    constexpr eParamName size[] = {PN_SIZ};
    constexpr eParamName colour[] = {PN_COLOR};
    const auto none = [](Component&) {};
    const struct {
        const char* change;
        std::function<void(Component&)> toElement; ///< Before the wall is made.
        std::function<void(Component&)> toWall;    ///< After it has inherited from the element.
    } changes[] = {
        {"nothing", none, none},
        {"the element's value set to another", [](Component& element) { element.SetParameterValue(PN_MED, "Glass"); },
         none},
        {"the element's name gained", [](Component& element) { element.SetParameterValue(PN_SIZ, 2.0, PU_M, PM_ONE); },
         none},
        {"an own value of an inherited name", none, [](Component& wall) { wall.SetParameterValue(PN_MED, "Wood"); }},
        {"an own value of a new name", none,
         [](Component& wall) { wall.SetParameterValue(PN_SIZ, 3.0, PU_M, PM_ONE); }},
        {"an inherited value made its own", none, [](Component& wall) { wall.UpdateParameterValue(PN_COLOR, 9.0); }},
        {"a new name inherited elsewhere", none, [&](Component& wall) { wall.InheritParameters(other, size); }},
        {"an inherited name inherited elsewhere", none,
         [&](Component& wall) { wall.InheritParameters(other, colour); }},
    };
    for (const auto& [change, toElement, toWall] : changes) {
        Family family;
        Component::Inheritances last;
        std::vector<std::unique_ptr<Component>> made;
        for (int turn = 0; turn < 6; ++turn) {
            if (turn == 3)
                toElement(family.lender);
            Component& wall = *made.emplace_back(std::make_unique<Component>());
            wall.InheritParameters(family.lender, asked);
            if (turn == 3)
                toWall(wall);
            Component& piece = *made.emplace_back(std::make_unique<Component>());
            piece.Initialize();
            piece.InheritParameters(wall, asked, last);
            const std::string step = std::string(change) + ", turn " + std::to_string(turn);
            ExpectReadsTheLender(piece, wall, step);
            EXPECT_EQ(SimObject::ReserveId(), piece.GetSimObjectID() + 1 + piece.InheritedCount()) << step;
        }
    }
}

// Where two components say that they find the same parameters, every name must find the very same one in both, or
// whatever is read from one and taken for the other would be another value.
TEST(ComponentHeritage, ComponentsThatSayTheyFindTheSameParametersFindTheSameForEveryName) {
    constexpr eParamName colour[] = {PN_COLOR};
    constexpr eParamName fewer[] = {PN_MED, PN_THICKNESS};
    const auto none = [](Family&, Component&) {};
    const struct {
        const char* change;
        std::function<void(Family&, Component&)> toSecond; ///< After both have inherited from the lender.
        bool same;
    } cases[] = {
        {"nothing", none, true},
        {"the lender's value set to another",
         [](Family& f, Component&) { f.lender.SetParameterValue(PN_MED, "Glass"); }, true},
        {"an own value of a new name", [](Family&, Component& c) { c.SetParameterValue(PN_SIZ, 3.0, PU_M, PM_ONE); },
         false},
        {"an inherited value made its own", [](Family&, Component& c) { c.UpdateParameterValue(PN_MED, "Wood"); },
         false},
        {"an inherited value inherited from where the lender has it",
         [&](Family& f, Component& c) { c.InheritParameters(f.grand, colour); }, true},
        {"an inherited value inherited again after it changed",
         [&](Family& f, Component& c) {
             f.grand.SetParameterValue(PN_COLOR, 8.0, PU_NON, PM_ONE);
             c.InheritParameters(f.grand, colour);
         },
         false},
    };
    for (const auto& [change, toSecond, same] : cases) {
        Family family;
        Component first;
        Component second;
        first.InheritParameters(family.lender, asked);
        second.InheritParameters(family.lender, asked);
        toSecond(family, second);
        EXPECT_EQ(second.FindsAsIn(first), same) << change;
        EXPECT_EQ(first.FindsAsIn(second), same) << change;
        if (!second.FindsAsIn(first))
            continue;
        for (int name = 0; name <= lastParamName; ++name) {
            const auto key = static_cast<eParamName>(name);
            EXPECT_EQ(second.GetParameterp(key), first.GetParameterp(key)) << change << ", name " << name;
        }
    }
    // Without all the same names, or without anything inherited, it is not known.
    Family family;
    Component all;
    Component some;
    all.InheritParameters(family.lender, asked);
    some.InheritParameters(family.lender, fewer);
    EXPECT_FALSE(some.FindsAsIn(all));
    EXPECT_FALSE(Component().FindsAsIn(Component()));
}
