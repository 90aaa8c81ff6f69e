#include "engine/base/Document.h"
#include "engine/base/ErrorLog_test.h"
#include "engine/geometry/Coordinates.h"
#include "engine/objects/Component.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <span>
#include <utility>
#include <vector>

namespace {

/// A component that loads components of its own type.
class Node : public Component {
public:
    Node() { objTypeStr = "Node"; }
    Node* Add() { return nodes.emplace_back(CreateChild<Node>()); }

    bool FromXml(CElement* element) override {
        if (!Component::FromXml(element))
            return false;
        LoadVectorFromMap(&nodes, "Node");
        return true;
    }

    std::vector<Node*> nodes;
};

/// A component that stands for any type of the scene.
class Kind : public Component {
public:
    explicit Kind(const char* type) { objTypeStr.Assign(type); }
};

/// By way of the text, so that nothing but what a file holds is carried over.
void SaveAndLoad(SimObject& source, SimObject& target) {
    Document saved;
    source.ToXml(&saved, false);
    std::string text;
    saved.writeToString(text);
    Document loaded;
    ASSERT_TRUE(loaded.readFromCharArray(text.c_str()));
    ASSERT_TRUE(target.FromXml(&loaded));
}

} // namespace

TEST(Component, FindsParametersByNameOccurrenceAndIndex) {
    Component component;
    Parameter* last = component.SetParameterValue(PN_SHOWFPLAN, PV_TRUE);
    std::vector<Parameter*> values;
    for (const int index : {3, 1, 2})
        values.push_back(component.SetParameterValue(PN_VAL, 10.0 * index, PU_NON, PM_NONE, index));
    Parameter* first = component.SetParameterValue(PN_SIZ, 20, PU_M, PM_MILLI);

    EXPECT_TRUE(
        std::ranges::equal(component.GetParameters(), std::vector{first, values[0], values[1], values[2], last}));
    EXPECT_EQ(component.GetParameterOcurrencep(PN_VAL, 2), values[1]);
    // By name alone, the first of the name to arrive, whatever its index.
    EXPECT_EQ(component.GetParameterp(PN_VAL), values[0]);
    EXPECT_EQ(component.GetParameterp(PN_UNK), nullptr);
    EXPECT_EQ(component.GetParameterIndexp(PN_VAL, 2), values[2]);
    EXPECT_EQ(component.GetParameterp("size"), first);
    EXPECT_EQ(component.GetMinIndex(PN_VAL), 1);
    EXPECT_EQ(component.GetMaxIndex(PN_VAL), 3);
    EXPECT_EQ(component.GetParameterp(static_cast<eParamName>(5000)), nullptr);

    component.RemoveParameter(PN_VAL);
    EXPECT_EQ(component.GetCount(PN_VAL), 0);
    EXPECT_EQ(component.GetChildCount(), 2);
    EXPECT_EQ(component.GetParameterp(PN_SHOWFPLAN), last);
}

TEST(Component, UpdatingKeepsTheMultiplierAndSettingReplacesIt) {
    Component component;
    EXPECT_EQ(component.UpdateParameterValue(PN_THICKNESS, 1.0), nullptr);
    component.SetParameterValue(PN_THICKNESS, 200.0, PU_M, PM_MILLI);
    component.UpdateParameterValue(PN_THICKNESS, 500.0);
    EXPECT_DOUBLE_EQ(component.GetParameterValueOr(PN_THICKNESS, 0.0), 0.5);
    component.SetParameterValue(PN_THICKNESS, 0.25, PU_NON, PM_ONE);
    EXPECT_EQ(component.GetParameterValueOr(PN_THICKNESS, 0.0), 0.25);
}

TEST(Component, PassingAndRestoringKeepEveryBit) {
    constexpr double permittivity = 8.854187817e-12;
    Component source, target;
    source.SetParameterValue(PN_RELPERM, permittivity);
    target.SetParameterValue(PN_RELPERM, 1.0);
    target.paramsUpToDate = true;
    ASSERT_TRUE(Component::PassParameter(PN_RELPERM, &source, &target));
    EXPECT_FALSE(target.paramsUpToDate);
    EXPECT_EQ(target.GetParameterValueOr(PN_RELPERM, 0.0), permittivity);

    target.BackupParameters();
    target.RemoveParameter(PN_RELPERM);
    target.RestoreParameters();
    EXPECT_EQ(target.GetParameterValueOr(PN_RELPERM, 0.0), permittivity);
}

TEST(Component, AnInheritedValueStaysWhatItWasWhenItsLenderChangesOrGoes) {
    constexpr eParamName names[] = {PN_THICKNESS, PN_MED, PN_SIZ};
    auto lender = std::make_unique<Component>();
    lender->SetParameterValue(PN_THICKNESS, 200.0, PU_M, PM_MILLI);
    lender->SetParameterValue(PN_MED, "Brick");
    Component first, second;
    first.InheritParameters(*lender, names);
    second.InheritParameters(*lender, names);
    EXPECT_EQ(first.GetChildCount(), 0);
    EXPECT_EQ(first.InheritedCount(), 2); // the lender has no size to lend
    EXPECT_EQ(first.GetParameterp(PN_SIZ), nullptr);
    EXPECT_DOUBLE_EQ(first.GetParameterValueOr(PN_THICKNESS, 0.0), 0.2);

    lender->SetParameterValue(PN_THICKNESS, 0.5, PU_NON, PM_ONE);
    second.UpdateParameterValue(PN_MED, "Glass");
    EXPECT_EQ(second.GetChildCount(), 1);
    EXPECT_EQ(second.GetParameterValueOr(PN_MED, std::string()), "Glass");
    EXPECT_EQ(lender->GetParameterValueOr(PN_MED, std::string()), "Brick");
    EXPECT_EQ(lender->GetParameterValueOr(PN_THICKNESS, 0.0), 0.5);
    lender->RemoveParameter(PN_MED);
    lender.reset();
    for (const Component* heir : {&first, &second})
        EXPECT_DOUBLE_EQ(heir->GetParameterValueOr(PN_THICKNESS, 0.0), 0.2);
    EXPECT_EQ(first.GetParameterValueOr(PN_MED, std::string()), "Brick");
    EXPECT_EQ(first.GetParameterp(PN_THICKNESS)->getMult(), PM_MILLI);

    // A parameter of its own is overwritten as PassParameter would, and removing one ends the inheriting too.
    Component other;
    other.SetParameterValue(PN_MED, "Wood");
    second.InheritParameters(other, names);
    EXPECT_EQ(second.GetParameterValueOr(PN_MED, std::string()), "Wood");
    first.RemoveParameter(PN_THICKNESS);
    EXPECT_EQ(first.GetParameterp(PN_THICKNESS), nullptr);

    // A backup holds what is inherited as well.
    Component third;
    third.InheritParameters(other, names);
    third.BackupParameters();
    third.UpdateParameterValue(PN_MED, "Metal");
    third.RestoreParameters();
    EXPECT_EQ(third.GetParameterValueOr(PN_MED, std::string()), "Wood");
}

TEST(Component, SettingALentValueCopiesItForItsHeirsOnlyWhenItChanges) {
    constexpr eParamName names[] = {PN_BARHGT, PN_MED};
    Component lender, heir;
    lender.SetParameterValue(PN_BARHGT, 3.0, PU_M, PM_ONE);
    lender.SetParameterValue(PN_MED, "Brick");
    heir.InheritParameters(lender, names);
    const Parameter* height = lender.GetParameterp(PN_BARHGT);

    // The same value, units and multiplier again: the heir still reads the lender's own parameter.
    for (int round = 0; round < 2; ++round) {
        lender.SetParameterValue(PN_BARHGT, 3.0, PU_M, PM_ONE);
        lender.SetParameterValue(PN_MED, "Brick");
        EXPECT_EQ(heir.GetParameterp(PN_BARHGT), height);
        EXPECT_EQ(heir.GetParameterp(PN_MED), lender.GetParameterp(PN_MED));
    }

    // Another multiplier is a change too; the heir keeps all that it read, and a later heir reads the new value.
    lender.SetParameterValue(PN_BARHGT, 3.0, PU_M, PM_MILLI);
    const Parameter* kept = heir.GetParameterp(PN_BARHGT);
    ASSERT_NE(kept, height);
    EXPECT_EQ(kept->getMult(), PM_ONE);
    EXPECT_EQ(kept->getUnits(), PU_M);
    EXPECT_EQ(heir.GetParameterValueOr(PN_BARHGT, 0.0), 3.0);
    lender.SetParameterValue(PN_MED, "Glass");
    EXPECT_EQ(heir.GetParameterValueOr(PN_MED, std::string()), "Brick");
    Component later;
    later.InheritParameters(lender, names);
    EXPECT_EQ(later.GetParameterp(PN_BARHGT), height);
    EXPECT_EQ(later.GetParameterValueOr(PN_MED, std::string()), "Glass");

    // Once handed out, the parameter is lent afresh, and set again as before.
    lender.SetParameterValue(PN_BARHGT, 2.0, PU_M, PM_ONE);
    EXPECT_DOUBLE_EQ(later.GetParameterValueOr(PN_BARHGT, 0.0), 0.003);
    EXPECT_EQ(lender.GetParameterValueOr(PN_BARHGT, 0.0), 2.0);
    EXPECT_EQ(heir.GetParameterValueOr(PN_BARHGT, 0.0), 3.0);
}

// A lender finds what it lends faster when heirs ask in the order the last one did; any other order, or a value
// handed out between two heirs, must still give each heir the lender's own parameter of every name.
TEST(Component, HeirsAskingInAnyOrderReadTheLendersParameterOfEachName) {
    constexpr eParamName forward[] = {PN_BARHGT, PN_MED, PN_THICKNESS, PN_COLOR};
    constexpr eParamName backward[] = {PN_COLOR, PN_THICKNESS, PN_MED, PN_BARHGT};
    constexpr eParamName skipping[] = {PN_MED, PN_COLOR};
    constexpr eParamName again[] = {PN_THICKNESS, PN_BARHGT, PN_THICKNESS};
    const std::span<const eParamName> orders[] = {forward, forward, backward, skipping, forward, again, backward};
    Component lender;
    lender.SetParameterValue(PN_BARHGT, 3.0, PU_M, PM_ONE);
    lender.SetParameterValue(PN_MED, "Brick");
    lender.SetParameterValue(PN_THICKNESS, 0.2, PU_M, PM_ONE);
    lender.SetParameterValue(PN_COLOR, 7.0, PU_NON, PM_ONE);
    std::vector<std::unique_ptr<Component>> heirs;
    for (std::size_t turn = 0; turn < std::size(orders) * 2; ++turn) {
        // Halfway, one value changes, so the lender stops lending it and lends the new one from then on.
        if (turn == std::size(orders))
            lender.SetParameterValue(PN_MED, "Glass");
        const std::span<const eParamName> names = orders[turn % std::size(orders)];
        Component& heir = *heirs.emplace_back(std::make_unique<Component>());
        heir.InheritParameters(lender, names);
        for (const eParamName name : forward) {
            const bool asked = std::ranges::find(names, name) != names.end();
            EXPECT_EQ(heir.GetParameterp(name), asked ? lender.GetParameterp(name) : nullptr)
                << "turn " << turn << ", name " << name;
        }
    }
    EXPECT_EQ(heirs.front()->GetParameterValueOr(PN_MED, std::string()), "Brick");
    EXPECT_EQ(heirs.back()->GetParameterValueOr(PN_MED, std::string()), "Glass");
    EXPECT_DOUBLE_EQ(heirs.back()->GetParameterValueOr(PN_THICKNESS, 0.0), 0.2);
}

// The lender remembers where it found each name among what it lends, by a few low bits of the name: names that share
// those bits, and entries that move as others stop being lent, must still find each name's own entry.
TEST(Component, SettingLentValuesInTurnFindsEachNamesOwnEntryAfterOthersMove) {
    constexpr int hintSlots = 16;
    const eParamName names[] = {PN_BARHGT, static_cast<eParamName>(PN_BARHGT + hintSlots),
                                static_cast<eParamName>(PN_BARHGT + 2 * hintSlots), PN_THICKNESS};
    Component lender;
    for (std::size_t i = 0; i < std::size(names); ++i)
        lender.SetParameterValue(names[i], 1.0 + static_cast<double>(i), PU_NON, PM_ONE);
    std::vector<std::unique_ptr<Component>> heirs;
    std::vector<std::vector<double>> read; // what each heir read as it was made
    const auto makeHeir = [&] {
        Component& heir = *heirs.emplace_back(std::make_unique<Component>());
        heir.InheritParameters(lender, names);
        std::vector<double>& values = read.emplace_back();
        for (const eParamName name : names) {
            EXPECT_EQ(heir.GetParameterp(name), lender.GetParameterp(name)) << "heir " << heirs.size();
            values.push_back(heir.GetParameterValueOr(name, 0.0));
        }
    };
    makeHeir();
    // Each round sets every name, some to what they hold and some to a new value, in an order that moves the rest.
    const struct {
        std::size_t name;
        double value;
    } settings[] = {{1, 2.0}, {0, 10.0}, {2, 3.0}, {2, 30.0}, {1, 20.0}, {3, 4.0}, {0, 10.0}, {3, 40.0}, {1, 20.0}};
    for (const auto& [index, value] : settings) {
        lender.SetParameterValue(names[index], value, PU_NON, PM_ONE);
        EXPECT_EQ(lender.GetParameterValueOr(names[index], 0.0), value);
        makeHeir();
    }
    for (std::size_t h = 0; h < heirs.size(); ++h)
        for (std::size_t i = 0; i < std::size(names); ++i)
            EXPECT_EQ(heirs[h]->GetParameterValueOr(names[i], 0.0), read[h][i]) << "heir " << h << ", name " << i;
    EXPECT_EQ(read.back(), (std::vector<double>{10.0, 20.0, 30.0, 40.0}));
}

TEST(Component, SettingTheValueThatIsHeldStillDoesAllThatASettingDoes) {
    // The name's defaults come back, the derived values are out of date, and the units are the ones given.
    Component component;
    Parameter* orientation = component.SetParameterValue(PN_ORIENTATION, PV_ORIENTATION_VERTICAL, PU_NON, PM_ONE);
    component.SetParameterValRange(PN_ORIENTATION, PV_ORIENTATION_VERTICAL, PV_ORIENTATION_VERTICAL);
    component.paramsUpToDate = true;
    EXPECT_EQ(component.SetParameterValue(PN_ORIENTATION, PV_ORIENTATION_VERTICAL, PU_NON, PM_ONE), orientation);
    EXPECT_EQ(orientation->getParamLimits()[1], PV_ORIENTATION_HORIZONTAL);
    EXPECT_FALSE(component.paramsUpToDate);
    component.SetParameterValue(PN_ORIENTATION, PV_ORIENTATION_VERTICAL, PU_M, PM_ONE);
    EXPECT_EQ(orientation->getUnits(), PU_M);

    // A zero and a negative zero compare equal, and are two values all the same.
    Parameter* height = component.SetParameterValue(PN_BARHGT, 0.0, PU_M, PM_ONE);
    component.SetParameterValue(PN_BARHGT, -0.0, PU_M, PM_ONE);
    double stored = 0.0;
    ASSERT_TRUE(height->getValue(&stored));
    EXPECT_TRUE(std::signbit(stored));

    // The same number in another form is stored in that form.
    Parameter* size = component.SetParameterValue(PN_SIZ, 2.0, PU_NON, PM_ONE);
    component.SetParameterValue(PN_SIZ, 2, PU_NON, PM_ONE);
    EXPECT_EQ(size->getStoreType(), PS_INT);

    // A lent parameter with choices of its own is no copy of itself, so its heirs go on with a copy of what it was.
    constexpr eParamName names[] = {PN_MED};
    Component lender, heir;
    Parameter* medium = lender.SetParameterValue(PN_MED, "Brick");
    medium->AddOption("Brick");
    heir.InheritParameters(lender, names);
    ASSERT_EQ(heir.GetParameterp(PN_MED), medium);
    lender.SetParameterValue(PN_MED, "Brick");
    EXPECT_NE(heir.GetParameterp(PN_MED), medium);
    EXPECT_EQ(heir.GetParameterValueOr(PN_MED, std::string()), "Brick");
}

TEST(Component, AnInheritedValueTakesTheIdOfTheCopyThatItSparedAndIsSavedAsOne) {
    constexpr eParamName names[] = {PN_MED, PN_BARHGT};
    Component lender, copying, inheriting;
    lender.Initialize();
    lender.SetParameterValue(PN_MED, "Brick");
    lender.SetParameterValue(PN_BARHGT, 3.0);
    copying.Initialize();
    for (const eParamName name : names)
        Component::PassParameter(name, &lender, &copying);
    inheriting.Initialize();
    inheriting.InheritParameters(lender, names);
    const int next = SimObject::ReserveId();

    // Each copy takes the next id after its component's; the inherited ones keep those places free.
    EXPECT_EQ(copying.GetParameterp(PN_BARHGT)->GetSimObjectID(), copying.GetSimObjectID() + 2);
    EXPECT_EQ(inheriting.GetSimObjectID(), copying.GetSimObjectID() + 3);
    EXPECT_EQ(next, inheriting.GetSimObjectID() + 3);
    inheriting.UpdateParameterValue(PN_BARHGT, 2.5);
    EXPECT_EQ(inheriting.GetParameterp(PN_BARHGT)->GetSimObjectID(), inheriting.GetSimObjectID() + 2);

    CElement saved;
    inheriting.ToXml(&saved, false);
    Component loaded;
    ASSERT_TRUE(loaded.FromXml(&saved));
    EXPECT_EQ(loaded.GetParameterValueOr(PN_MED, std::string()), "Brick");
    EXPECT_EQ(loaded.GetParameterValueOr(PN_BARHGT, 0.0), 2.5);
    EXPECT_EQ(inheriting.InheritedCount(), 0);
}

TEST(Component, InheritingFromSeveralInTurnGivesTheValuesAndIdsThatCopyingGives) {
    // Names that share their place in a word of bits: 10, 74 and 138 apart by 64.
    constexpr eParamName first[] = {PN_THICKNESS, PN_RAYGAP};
    constexpr eParamName second[] = {PN_THICKNESS, PN_RAYGAP, PN_MED};
    Component walls, room;
    walls.Initialize();
    walls.SetParameterValue(PN_THICKNESS, 0.2);
    room.Initialize();
    room.SetParameterValue(PN_THICKNESS, 0.3);
    room.SetParameterValue(PN_RAYGAP, 6.0);
    room.SetParameterValue(PN_MED, "Brick");
    Component copying, inheriting;
    copying.Initialize();
    for (const auto& [lender, names] : {std::pair{&walls, std::span<const eParamName>(first)}, {&room, second}}) {
        for (const eParamName name : names)
            Component::PassParameter(name, lender, &copying);
    }
    inheriting.Initialize();
    inheriting.InheritParameters(walls, first);
    inheriting.InheritParameters(room, second);

    EXPECT_EQ(inheriting.InheritedCount(), 3);
    EXPECT_EQ(inheriting.GetParameterValueOr(PN_SCLH, -1.0), -1.0);
    // From one that only inherits them, and into one that has a parameter of the name already.
    Component chained, owning;
    chained.Initialize();
    chained.InheritParameters(inheriting, second);
    owning.Initialize();
    owning.SetParameterValue(PN_MED, "Glass");
    owning.InheritParameters(inheriting, second);
    EXPECT_EQ(owning.InheritedCount(), 2);
    // Saving makes the inherited values their own, as copying would have.
    for (Component* component : {&inheriting, &chained, &owning}) {
        CElement saved;
        component->ToXml(&saved, false);
    }
    for (const eParamName name : second) {
        Parameter* copied = copying.GetParameterp(name);
        ASSERT_TRUE(copied);
        for (Component* component : {&inheriting, &chained, &owning}) {
            Parameter* inherited = component->GetParameterp(name);
            ASSERT_TRUE(inherited);
            EXPECT_EQ(std::string(inherited->getValue()), std::string(copied->getValue()));
        }
        EXPECT_EQ(inheriting.GetParameterp(name)->GetSimObjectID() - inheriting.GetSimObjectID(),
                  copied->GetSimObjectID() - copying.GetSimObjectID());
    }
}

TEST(Component, SnapsFromJustOverHalfAGap) {
    const std::tuple<double, double, double> cases[] = {
        {1.5, 1, 1}, {1.52, 1, 2}, {-1.52, 1, -2}, {1.3, 0.5, 1.5}, {1.3, 0, 1.3}};
    for (const auto& [value, gap, snapped] : cases) {
        Coordinates point(0, value, 0);
        EXPECT_TRUE(Component::snapPoint(&point, 1, gap));
        EXPECT_EQ(point[1], snapped);
        EXPECT_FALSE(Component::snapPoint(&point, 3, gap));
    }
}

TEST(Component, KnowsTheCaptionsAndIconsOfEditCommands) {
    EXPECT_EQ(Component::componentEditStrings(5), "Add Barrier");
    EXPECT_EQ(Component::componentEditIconBase(5), ":/new/icons/icons/barrier_final.png");
    EXPECT_EQ(Component::componentEditIconTop(14), "selectionToScratch");
    EXPECT_EQ(Component::componentEditStrings(46), "");
    EXPECT_EQ(Component::componentEditOptionStrings(42), "5GHz 100mW ch52");
}

TEST(Persistence, ATreeWithEveryTypeOfParameterLoadsEqualUnderADecimalComma) {
    const DecimalCommaLocale german;
    Node root;
    root.SetParameterValue(PN_FREQ, 1.0 / 3, PU_HZ, PM_MEGA);
    Node* inner = root.Add()->Add();
    inner->SetParameterValue(PN_SYSTYP, PV_TYPE_BUILDING);
    inner->SetParameterValue(PN_TRACEDIM, NUM_DIM_3D);
    inner->SetParameterValue(PN_MED, "Glass <\"1,5\"> & \xC3\xA4");
    inner->SetParameterValue(PN_VAL, 8.854187817e-12, PU_NON, PM_NONE, 0);
    inner->SetParameterValue(PN_VAL, 1e-7F, PU_NON, PM_NONE, 1);
    inner->SetParameterValue(PN_TRLIM, -6);
    inner->SetParameterValue(PN_SHOW, PV_FALSE);
    // A bool is only ever stored by loading one.
    CElement flag;
    flag.setAttribute(A_SIMOBJID, -1);
    flag.setAttribute(A_STOTYPE, "PS_BOL");
    flag.setAttribute(A_PARNAME, "PN_USESAT");
    flag.setAttribute(A_BOOLVAL, "true");
    auto loadedFlag = std::make_unique<Parameter>();
    ASSERT_TRUE(loadedFlag->FromXml(&flag));
    inner->AddParameter(std::move(loadedFlag));
    std::set<int> storeTypes;
    for (const Node* node : {&root, inner})
        for (Parameter* parameter : node->GetParameters())
            storeTypes.insert(parameter->getStoreType());
    EXPECT_EQ(storeTypes, (std::set<int>{PS_EVA, PS_ENU, PS_STR, PS_DBL, PS_FLT, PS_INT, PS_BOL}));

    Node loaded;
    SaveAndLoad(root, loaded);
    ASSERT_TRUE(root.CheckEq(&loaded));
    // And once more by way of a file.
    const ScratchFolder folder;
    Document saved;
    root.ToXml(&saved, false);
    ASSERT_TRUE(saved.write(folder.File("tree.xml")));
    Document read;
    ASSERT_TRUE(read.read(folder.File("tree.xml")));
    Node fromFile;
    ASSERT_TRUE(fromFile.FromXml(&read));
    EXPECT_TRUE(root.CheckEq(&fromFile));
    EXPECT_TRUE(fromFile.nodes[0]->nodes[0]->TestParameterValue(PN_USESAT, true));
    Node& loadedInner = *loaded.nodes[0]->nodes[0];
    double value = 0;
    loadedInner.GetParameterIndexValue(PN_VAL, 0, value);
    EXPECT_EQ(value, 8.854187817e-12);

    loadedInner.SetParameterValue(PN_VAL, std::nextafter(value, 1), PU_NON, PM_NONE, 0);
    EXPECT_FALSE(root.CheckEq(&loaded));
}

TEST(Persistence, EachObjectLoadsOnlyItsOwnChildren) {
    Node root;
    root.SetParameterValue(PN_SIZ, 1);
    root.Add()->SetParameterValue(PN_WID, 2);
    root.Add()->SetParameterValue(PN_LEN, 3);
    root.Add();
    Node loaded;
    SaveAndLoad(root, loaded);
    ASSERT_EQ(loaded.nodes.size(), 3U);
    EXPECT_EQ(loaded.nodes[1]->GetParameterValueOr(PN_LEN, 0), 3);
    EXPECT_EQ(loaded.nodes[2]->GetChildCount(), 0);

    Node empty, loadedNext;
    SaveAndLoad(empty, loadedNext);
    EXPECT_EQ(loadedNext.GetChildCount(), 0);
}

TEST(Persistence, ACopyWithoutIdsSavesEveryParameterAndLoadedOnesReplaceDefaults) {
    Component original;
    original.SetParameterValue(PN_SIZ, 1);
    original.SetParameterValue(PN_WID, 2);
    original.SetParameterValue(PN_LEN, 3);
    Component copy(original);
    Document document;
    copy.ToXml(&document, false);
    copy.ToXml(&document, false);
    EXPECT_EQ(document.Children().count("Parameter"), 3U);

    Component loaded;
    loaded.SetParameterValue(PN_WID, 99);
    ASSERT_TRUE(loaded.FromXml(&document));
    EXPECT_TRUE(loaded.CheckEq(&copy));
    EXPECT_EQ(SimObject::GetObjectGlobally(-1), nullptr);
    EXPECT_EQ(document.findAttributep(A_SIMOBJID)->getInt(), loaded.GetSimObjectID());
}

TEST(Persistence, AFreeIdIsKeptAndATakenOneReplaced) {
    SimObject holder;
    holder.Initialize();
    const int free = holder.GetSimObjectID() + 2;
    for (const int saved : {free, holder.GetSimObjectID(), 0}) {
        CElement element;
        element.setAttribute(A_SIMOBJID, saved);
        SimObject loaded;
        ASSERT_TRUE(loaded.FromXml(&element));
        EXPECT_EQ(loaded.GetSimObjectID() == saved, saved == free);
        EXPECT_EQ(SimObject::GetObjectGlobally(element.findAttributep(A_SIMOBJID)->getInt()), &loaded);
    }
    EXPECT_EQ(SimObject::GetObjectGlobally(holder.GetSimObjectID()), &holder);
}

TEST(Persistence, SavingAgainUpdatesInPlaceAndUnbindsWhatItDrops) {
    Component component;
    Parameter* plain = component.SetParameterValue(PN_SIZ, 1);
    Parameter* quick = component.SetParameterValue(PN_WID, 2);
    Document document;
    component.ToXml(&document, false);
    const CElement* quickElement = quick->GetBoundElement();

    component.AddQuickParameter(quick);
    component.ToXml(&document, false);
    EXPECT_EQ(document.Children().size(), 1U);
    EXPECT_EQ(quick->GetBoundElement(), quickElement);
    EXPECT_EQ(plain->GetBoundElement(), nullptr);

    EXPECT_EQ(quick->ReceiveAction("duplicateElement", ACTSRC_OBJECT_TREE, 0), nullptr);
    EXPECT_EQ(document.Children().size(), 2U);
    EXPECT_EQ(component.GetChildCount(), 0);
}

TEST(Persistence, ACompactQuickSetSaveAlsoLeavesOutCityPartsAndTestPoints) {
    Component root;
    root.Initialize();
    root.CreateChild<Kind>("Barrier");
    for (const char* type : {"Barrier", "CityPart", "TestPoint"})
        root.CreateChild<Kind>(type)->setQuickSet(true);
    const auto saved = [&root](bool compact) {
        Document document;
        root.ToXml(&document, compact);
        std::multiset<std::string> names;
        for (const auto& [tag, element] : document.Children())
            names.insert(element->findAttributep(A_NAME)->getValue());
        return names;
    };

    using Names = std::multiset<std::string>;
    // An unnamed object takes its type for a name.
    EXPECT_EQ(saved(false), (Names{"Barrier", "Barrier", "CityPart", "TestPoint"}));
    EXPECT_EQ(root.GetChild(0)->GetName(), "Barrier");
    EXPECT_EQ(saved(true), saved(false));

    root.SetIsQuickSet(true);
    EXPECT_EQ(saved(false), (Names{"Barrier", "CityPart", "TestPoint"}));
    EXPECT_EQ(saved(true), (Names{"Barrier"}));
}

TEST(Persistence, AChildWithoutAnIdOrATypeIsReportedAndLeftOut) {
    Document document;
    ASSERT_TRUE(document.readFromCharArray(
        R"(<Node A_SIMOBJID="0"><Node A_OBJTYP="Node"/><Node A_SIMOBJID="0" A_OBJTYP="Node"/><Node A_SIMOBJID="0"/></Node>)"));
    const CapturedErrors errors;
    ParvoBase::warningLog_p().ClearLog();
    Node loaded;
    EXPECT_TRUE(loaded.FromXml(&document));
    EXPECT_EQ(loaded.GetChildCount(), 1);
    EXPECT_EQ(ParvoBase::warningLog_p().GetText(), "The element \"Node\" has no A_OBJTYP\n");
    EXPECT_NE(errors.Text(), "");
}
