#pragma once

#include "engine/evaluation/TestFloor_test.h"
#include "engine/objects/Action.h"
#include "engine/scene/ElementGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

// Reading a scene, and acting on it the way a client does.

inline double Number(const Component& component, eParamName name) {
    return component.GetParameterValueOr(name, std::nan(""));
}

inline eParamValue Keyword(const Component& component, eParamName name) {
    return component.GetParameterValueOr(name, PV_NONE);
}

std::string Names(const auto& objects) {
    std::string names;
    for (const SimObject* object : objects)
        names += (names.empty() ? "" : " ") + object->GetName();
    return names;
}

inline SimulationData& SceneOf(TestFloor& floor) {
    return *floor.driver.GetWorkingDocument()->GetTopActionable();
}

/// Offers the action, chooses it by its ID string, and gives what it made.
inline SimObject* Act(ElementGroup& group, eActionType type, int value1, int value2 = -1, int value3 = -1) {
    Action action(&group, type, ACTSRC_VIEW_3D);
    action.SetValueID1(value1);
    action.SetValueID2(value2);
    action.SetValueID3(value3);
    action.BuildIDString();
    const Action* offered = group.AddAction(ACTSRC_VIEW_3D, std::make_unique<Action>(action));
    Action* chosen = group.ReceiveAction(action.GetIDString(), ACTSRC_VIEW_3D, group.GetRenderID());
    EXPECT_EQ(chosen, offered);
    SimObject* made = chosen ? chosen->createdObject : nullptr;
    group.ClearActions(ACTSRC_ALL);
    return made;
}
