#include "engine/evaluation/SimEvaluation.h"
#include "engine/fdtd/FDTDWrapper.h"
#include "engine/objects/Action.h"
#include "engine/propagation/EMRadiation.h"
#include "engine/scene/ElementClicks_test.h"
#include "engine/scene/ElementPresets.h"
#include "engine/scene/OpticElement.h"
#include "engine/structures/Barrier.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Captions(const ActionList& actions) {
    std::vector<std::string> captions;
    for (const auto& action : actions)
        captions.push_back(action->GetCaption());
    return captions;
}

const Action& Entry(const ActionList& actions, std::string_view caption) {
    for (const auto& action : actions) {
        if (action->GetCaption() == caption)
            return *action;
    }
    ADD_FAILURE() << "no entry " << caption;
    static const Action none;
    return none;
}

const Action& Entry(const Action& action, std::string_view caption) {
    return Entry(action.Children(), caption);
}

/// Every entry of the tree, depth first.
void Visit(const ActionList& actions, const std::function<void(const Action&)>& visit) {
    for (const auto& action : actions) {
        visit(*action);
        Visit(action->Children(), visit);
    }
}

class Menus : public testing::Test {
protected:
    Menus() : scene(*static_cast<SimulationData*>(driver.GetActionable(ACTSRC_VIEW_3D, SimObject::noId))) {}

    const ActionList& Menu() {
        scene.SetActions(ACTSRC_VIEW_3D);
        return scene.GetActions(ACTSRC_VIEW_3D);
    }

    /// As a client sends it back: only the ID string.
    void Choose(const Action& action) {
        const std::string idString = action.GetIDString();
        driver.SelectedAction(idString, ACTSRC_VIEW_3D, nullptr);
    }

    SimEvaluation driver;
    SimulationData& scene;
};

TEST_F(Menus, AnEmptySceneOffersDrawingPresetsAndItselfToCentreOn) {
    ASSERT_TRUE(EMRadiation::radMap().empty());
    const ActionList& menu = Menu();
    EXPECT_EQ(Captions(menu), (std::vector<std::string>{"Rendering", "Add", "Centre"}));
    EXPECT_EQ(Captions(Entry(Entry(menu, "Rendering"), "showElements").Children()),
              std::vector<std::string>{"showParts"});

    const Action& add = Entry(menu, "Add");
    EXPECT_EQ(Captions(add.Children()), (std::vector<std::string>{"System", "Source", "Mirror", "Lens", "Waveguide",
                                                                  "Object", "Detector", "FDTDVolume", "ElementGroup"}));
    EXPECT_EQ(Captions(Entry(add, "System").Children()),
              (std::vector<std::string>{"Building", "urban city", "suburban city", "rural area", "tunnel"}));
    EXPECT_EQ(Captions(Entry(add, "Source").Children()).size(), 11U);
    EXPECT_EQ(Captions(Entry(add, "Detector").Children()), std::vector<std::string>{"detector"});
    EXPECT_EQ(Captions(Entry(add, "ElementGroup").Children()), std::vector<std::string>{"Group"});
    Visit(menu, [](const Action& action) {
        const bool traceVolume =
            action.GetValueID1() >= NEW_TRACE_VOLUME_1MM && action.GetValueID1() <= NEW_TRACE_VOLUME_100M;
        EXPECT_FALSE(action.GetType() == ACTTYPE_NEW_ELEMENT && traceVolume);
    });

    const ActionList& centre = Entry(menu, "Centre").Children();
    ASSERT_EQ(centre.size(), 1U);
    EXPECT_EQ(centre[0]->GetCaption(), "ElementGroup");
    EXPECT_EQ(centre[0]->GetType(), ACTTYPE_CENTRE_VIEW);
    EXPECT_EQ(centre[0]->GetValueID1(), scene.GetSimObjectID());
    EXPECT_TRUE(centre[0]->GetRequest(ACTREQ_REDRAW_3D));
    EXPECT_FALSE(centre[0]->GetRequest(ACTREQ_RESIMULATE));

    // A rebuild replaces every entry, so nothing above may be used from here on.
    {
        const FDTDWrapper volume;
        EXPECT_EQ(Captions(Entry(Entry(Menu(), "Rendering"), "showElements").Children()),
                  (std::vector<std::string>{"showParts", "showFDTDVolume"}));
    }
}

TEST_F(Menus, ABuildingChosenFromTheMenuIsDrawnWithItsOwnButtons) {
    Choose(Entry(Entry(Entry(Menu(), "Add"), "System"), "Building"));
    ASSERT_EQ(scene.opticElements.size(), 1U);
    OpticElement& building = *scene.opticElements.front();
    EXPECT_EQ(building.GetName(), "Building");

    const ActionList& menu = Menu();
    EXPECT_EQ(Captions(menu), (std::vector<std::string>{"Rendering", "Add", "Centre", "Position", "Edit", "Remove"}));
    EXPECT_EQ(Entry(Entry(menu, "Centre"), "Building").GetValueID1(), building.GetSimObjectID());
    EXPECT_EQ(Entry(Entry(menu, "Position"), "Building").Children().size(), 16U);
    EXPECT_EQ(Entry(Entry(Entry(menu, "Position"), "Building"), "moveXY").GetValueID2(), 9);

    const Action& controls = Entry(Entry(Entry(menu, "Edit"), "Building"), "Controls...");
    EXPECT_EQ(Captions(controls.Children()),
              (std::vector<std::string>{"Floor material", "Ceiling material", "Add Barrier", "Linked Barrier",
                                        "Take Barrier", "Add Source", "Move Source", "Remove Source",
                                        "selectionToScratch", "scratchToSelection", "selectInDataTree"}));
    const Action& addWall = Entry(controls, "Add Barrier");
    EXPECT_TRUE(addWall.GetAsButton());
    EXPECT_EQ(addWall.GetButtonOptions(), (std::array<int, 2>{3, 10}));
    EXPECT_EQ(Entry(controls, "Take Barrier").GetButtonOptions(), (std::array<int, 2>{-1, -1}));

    Choose(addWall);
    EXPECT_EQ(building.editMode, EDITMODE_ADD_BARRIER);
    ClickAt(building, 1, -1);
    ClickAt(building, 6, -1);
    ASSERT_EQ(building.barriers.size(), 1U);
    EXPECT_EQ(building.barriers.front()->points.size(), 2U);

    Choose(Entry(Entry(Menu(), "Remove"), "Building"));
    EXPECT_TRUE(scene.opticElements.empty());
}

TEST_F(Menus, ParametersOfferTheirChoicesAndAChoiceSetsThem) {
    ASSERT_NE(driver.startNewSystem(PV_TYPE_BUILDING), nullptr);
    const Action& building = Entry(Entry(Menu(), "Edit"), "Building");

    // The trace dimension is a number of the "1D" to "3D" ladder, without units, in the group of tracing.
    const Action& trace = Entry(building, Parameter::paramGroupStrings(PG_TRACE));
    const Action& dimension = Entry(trace, Parameter::paramNameGUIStrings(PN_TRACEDIM));
    const ActionList& choices = dimension.Children();
    ASSERT_EQ(Captions(choices), (std::vector<std::string>{"1D ", "2D ", "3D ", "multiplier"}));
    EXPECT_FALSE(choices[0]->GetChecked());
    EXPECT_TRUE(choices[1]->GetChecked());
    EXPECT_EQ(choices[3]->Children().size(), 12U);
    EXPECT_EQ(choices[3]->Children().front()->GetCaption(), "atto");
    EXPECT_EQ(choices[3]->Children().back()->GetCaption(), "Peta");

    // A size is never 0 m, so its ladder of 0 to 1000 starts at 1.
    const Action& size =
        Entry(Entry(building, Parameter::paramGroupStrings(PG_GENERAL)), Parameter::paramNameGUIStrings(PN_SIZ));
    EXPECT_EQ(size.Children().front()->GetCaption(), "1 m");
    EXPECT_EQ(size.Children().size(), 10U + 1U);

    Choose(*choices[2]);
    EXPECT_EQ(driver.GetSystem()->GetParameterValueOr(PN_TRACEDIM, NUM_NONE), NUM_DIM_3D);
}

TEST_F(Menus, ParametersWithoutAGroupStandDirectlyUnderTheirElement) {
    Choose(Entry(Entry(Entry(Menu(), "Add"), "Source"), "Point360deg"));
    const Action& source = Entry(Entry(Menu(), "Edit"), "Point360deg");
    const Action& kind = Entry(source, Parameter::paramNameGUIStrings(PN_SRC));
    EXPECT_EQ(Captions(kind.Children()), (std::vector<std::string>{"point", "plane"}));
    EXPECT_TRUE(Entry(kind, "point").GetChecked());
    // One header for each group, in the order of first use.
    std::vector<std::string> headers = Captions(source.Children());
    std::ranges::sort(headers);
    EXPECT_EQ(std::ranges::adjacent_find(headers), headers.end());
}

TEST_F(Menus, AreLeftAloneWhileTheyMayNotBeRebuiltAndForOtherSources) {
    Menu();
    const Action* first = scene.GetActions(ACTSRC_VIEW_3D).front().get();
    ActionAble::updateActions = false;
    EXPECT_FALSE(scene.SetActions(ACTSRC_VIEW_3D));
    ActionAble::updateActions = true;
    EXPECT_TRUE(scene.SetActions(ACTSRC_OBJECT_TREE));
    EXPECT_EQ(scene.GetActions(ACTSRC_VIEW_3D).front().get(), first);
    EXPECT_FALSE(scene.HasActions(ACTSRC_OBJECT_TREE));
    EXPECT_EQ(scene.ActionAble::GetActionable(ACTSRC_VIEW_3D, scene.GetRenderID()), &scene);
}

TEST_F(Menus, OnlyBuildingsGetButtonsAndOnlyLaddersGetNumbers) {
    Action holder;
    OpticElement plain;
    plain.Initialize();
    EXPECT_FALSE(scene.setElementEdit(ACTSRC_VIEW_3D, &plain, &holder));
    ApplySettings(plain, {{PN_SYSTYP, PV_TYPE_URBAN_CITY}});
    EXPECT_TRUE(scene.setElementEdit(ACTSRC_VIEW_3D, &plain, &holder));
    EXPECT_TRUE(holder.Children().empty());

    // The count of rays and the tilt are typed in; a keyword has choices of another kind.
    for (const eParamName name : {PN_CNT, PN_GAINTLT, PN_SRC}) {
        Parameter parameter;
        parameter.setParName(name);
        std::string unused;
        Action entry;
        EXPECT_FALSE(scene.SetNumOptions(&entry, &plain, &parameter, &unused, ACTSRC_VIEW_3D)) << name;
        EXPECT_TRUE(entry.Children().empty());
    }
}

} // namespace
