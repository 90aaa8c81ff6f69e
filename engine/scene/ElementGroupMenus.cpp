// The menu that a group offers a renderer for its scene: drawing switches, presets, centring, placing, the quick-set
// parameters of every element with their choices, and removal.

#include "engine/scene/ElementGroup.h"

#include "engine/fdtd/FDTDWrapper.h"
#include "engine/geometry/Layout.h"
#include "engine/objects/Action.h"
#include "engine/propagation/EMRadiation.h"
#include "engine/propagation/Profile.h"
#include "engine/scene/ElementPresets.h"
#include "engine/scene/OpticElement.h"

#include <optional>

namespace {

struct Family {
    std::string_view caption;
    eNewElementAction first;
    eNewElementAction last;
};

// The trace volumes are made only when asked for by number.
constexpr Family families[] = {
    {"System", NEW_NETWORK_BUILDING, NEW_NETWORK_TUNNEL},
    {"Source", NEW_SOURCE_POINT_360DEG, NEW_SOURCE_PLANAR_CROSS},
    {"Mirror", NEW_MIRROR_PLANAR, NEW_MIRROR_CX_SPHERICAL},
    {"Lens", NEW_LENS_DCX_PARABOLIC, NEW_LENS_PCV_SPHERICAL},
    {"Waveguide", NEW_WAVEGUIDE_CIRCLE_2MM, NEW_WAVEGUIDE_SQUARE_100MM},
    {"Object", NEW_OBJECT_SPHERE, NEW_OBJECT_BLOCK},
    {"Detector", NEW_DETECTOR, NEW_DETECTOR},
    {"FDTDVolume", NEW_FDTD_VOLUME_1UM, NEW_FDTD_VOLUME_100MM},
    {"ElementGroup", NEW_GROUP, NEW_GROUP},
};

struct EditButton {
    eActionEditOptions command;
    std::optional<std::pair<eEditOption, eEditOption>> choices;
};

constexpr EditButton editButtons[] = {
    {EDIT_FLOOR_MATERIAL, std::pair{OPTION_FLOOR_CONCRETE_ITU, OPTION_FLOOR_CARPET}},
    {EDIT_CEILING_MATERIAL, std::pair{OPTION_CEILING_CONCRETE_ITU, OPTION_CEILING_VINYL}},
    {EDIT_ADD_BARRIER, std::pair{OPTION_WALL_SINGLE_BRICK, OPTION_WALL_METAL_PLATE}},
    {EDIT_LINKED_BARRIER, std::pair{OPTION_WALL_SINGLE_BRICK, OPTION_WALL_METAL_PLATE}},
    {EDIT_TAKE_BARRIER, std::nullopt},
    {EDIT_ADD_SOURCE, std::pair{OPTION_SOURCE_2_4GHZ_20MW_CH1, OPTION_SOURCE_5GHZ_100MW_CH52}},
    {EDIT_MOVE_SOURCE, std::nullopt},
    {EDIT_REMOVE_SOURCE, std::nullopt},
    {EDIT_SELECTION_TO_SCRATCH, std::nullopt},
    {EDIT_SCRATCH_TO_SELECTION, std::nullopt},
    {EDIT_SELECT_IN_DATA_TREE, std::nullopt},
};

struct NumberRange {
    eParamOptionsType options;
    eParamNumber first;
    eParamNumber last;
};

/// The numbers that a menu offers for each ladder; the two ladders of millions, and the tilt and turn, offer none.
constexpr NumberRange numberRanges[] = {
    {PO_DIM, NUM_DIM_1D, NUM_DIM_3D},
    {PO_RATIO, NUM_RATIO_0, NUM_RATIO_1},
    {PO_TENTHS, NUM_TENTHS_0, NUM_TENTHS_1},
    {PO_FRACTION, NUM_FRACTION_0, NUM_FRACTION_1},
    {PO_SIGNED10, NUM_SIGNED10_MINUS_10, NUM_SIGNED10_10},
    {PO_SIGNED_COUNT, NUM_SIGNED_COUNT_MINUS_10, NUM_SIGNED_COUNT_10},
    {PO_SMALL, NUM_SMALL_0, NUM_SMALL_10},
    {PO_COUNT, NUM_COUNT_0, NUM_COUNT_10},
    {PO_HUNDRED, NUM_HUNDRED_0, NUM_HUNDRED_100},
    {PO_TENS, NUM_TENS_0, NUM_TENS_100},
    {PO_THOUSAND, NUM_THOUSAND_0, NUM_THOUSAND_1000},
    {PO_HUNDREDS, NUM_HUNDREDS_0, NUM_HUNDREDS_1000},
    {PO_ROTATION, NUM_ROTATION_0, NUM_ROTATION_360},
    {PO_ANGLE, NUM_ANGLE_NONE, NUM_ANGLE_360},
    {PO_FREQ, NUM_FREQ_700, NUM_FREQ_5000},
    {PO_SIZE, NUM_SIZE_0, NUM_SIZE_100},
    {PO_SIGN, NUM_SIGN_MINUS_1, NUM_SIGN_1},
    {PO_GAIN, NUM_GAIN_MINUS_10, NUM_GAIN_10},
    {PO_SIGNED100, NUM_SIGNED100_MINUS_100, NUM_SIGNED100_100},
    {PO_SIGNED1000, NUM_SIGNED1000_MINUS_1000, NUM_SIGNED1000_1000},
};

enum class Requests { None, Redraw, All };

void Adopt(ActionList& list, std::unique_ptr<Action> action) {
    list.emplace_back(std::move(action));
}

void Adopt(Action& parent, std::unique_ptr<Action> action) {
    parent.AddChild(std::move(action));
}

/// Appends a new entry to a menu or below an entry. SetValues builds its ID string again.
template <class Menu>
Action& Append(Menu& menu, SimObject* object, eActionType type, eActionSource source, std::string_view caption,
               Requests requests = Requests::None) {
    auto action = std::make_unique<Action>(object, type, source);
    Action& appended = *action;
    action->SetCaption(std::string(caption));
    if (requests != Requests::None) {
        action->SetRequest(ACTREQ_RESIMULATE, requests == Requests::All);
        action->SetRequest(ACTREQ_REDRAW_TREE, requests == Requests::All);
        action->SetRequest(ACTREQ_REDRAW_3D, true);
    }
    action->BuildIDString();
    Adopt(menu, std::move(action));
    return appended;
}

Action& SetValues(Action& action, int value1, int value2 = -1, int value3 = -1) {
    action.SetValueID1(value1);
    action.SetValueID2(value2);
    action.SetValueID3(value3);
    action.BuildIDString();
    return action;
}

} // namespace

bool ElementGroup::SetActions(eActionSource source) {
    SetActionableName("ElementGroup");
    if (!ActionAble::updateActions)
        return false;
    if (source != ACTSRC_VIEW_3D)
        return true;
    ActionList actions;
    BuildActions(source, actions);
    UnegisterForActions(source, renderId);
    ClearActions(source);
    AddActions(source, std::move(actions));
    SimObject::SetActions(source);
    RegisterForActions(source, renderId);
    return true;
}

bool ElementGroup::BuildActions(eActionSource source, ActionList& actions) {
    const auto offerSwitch = [&](Action& parent, eRenderRequest request, Requests requests) -> Action& {
        return SetValues(Append(parent, this, ACTTYPE_RENDER_REQUEST, source, actRenderReqNames(request), requests),
                         request);
    };
    Action& rendering = Append(actions, this, ACTTYPE_RENDER_REQUEST, source, "Rendering");
    Action& elements = offerSwitch(rendering, RENDREQ_ELEMENTS, Requests::Redraw);
    offerSwitch(elements, RENDREQ_PARTS, Requests::Redraw);
    if (!EMRadiation::radMap().empty())
        offerSwitch(elements, RENDREQ_RAYS, Requests::Redraw);
    if (!FDTDWrapper::FDTDList().empty())
        offerSwitch(elements, RENDREQ_FDTD_VOLUME, Requests::Redraw);
    if (!Profile::profiles().empty()) {
        offerSwitch(rendering, RENDREQ_PROFILE_DATA, Requests::Redraw);
        offerSwitch(rendering, RENDREQ_PROFILE, Requests::All);
    }

    if (!childGroups.empty()) {
        Action& groups = Append(actions, this, ACTTYPE_NONE, source, "groups");
        for (ElementGroup* group : childGroups) {
            Action& entry = Append(groups, this, ACTTYPE_NONE, source, group->GetName());
            ActionList nested;
            group->BuildActions(source, nested);
            for (std::unique_ptr<Action>& action : nested)
                entry.AddChild(std::move(action));
            group->RegisterForActions(source, group->GetRenderID());
        }
    }

    Action& add = Append(actions, this, ACTTYPE_NONE, source, "Add");
    ActionList presets;
    for (const Family& family : families)
        SetElementOptions(&presets, source, std::string(family.caption), eNewElementAction(family.first - 1),
                          eNewElementAction(family.last + 1));
    for (std::unique_ptr<Action>& family : presets)
        add.AddChild(std::move(family));

    Action& centre = Append(actions, this, ACTTYPE_NONE, source, "Centre");
    const auto centreOn = [&](SimObject& object, std::string_view caption) {
        SetValues(Append(centre, this, ACTTYPE_CENTRE_VIEW, source, caption, Requests::Redraw),
                  object.GetSimObjectID());
    };
    centreOn(*this, GetActionableName());
    for (OpticElement* element : opticElements)
        centreOn(*element, element->GetName());
    for (ElementGroup* group : childGroups)
        centreOn(*group, group->GetName());

    if (opticElements.empty() && childGroups.empty())
        return true;
    std::vector<Component*> placed(opticElements.begin(), opticElements.end());
    placed.insert(placed.end(), childGroups.begin(), childGroups.end());

    Action& position = Append(actions, this, ACTTYPE_NONE, source, "Position");
    for (Component* object : placed) {
        Action& entry = Append(position, this, ACTTYPE_POSITION, source, object->GetName());
        for (int step = 1; step <= positionStepCount; ++step) {
            SetValues(Append(entry, this, ACTTYPE_POSITION, source, actPositionNames(step), Requests::All),
                      object->GetSimObjectID(), step);
        }
        setArrayOptions(source, object, &entry);
    }

    if (!opticElements.empty()) {
        Action& edit = Append(actions, this, ACTTYPE_NONE, source, "Edit");
        for (OpticElement* element : opticElements) {
            Action& entry = Append(edit, this, ACTTYPE_PARAMETER_CHOICE, source, element->GetName());
            setElementEdit(source, element, &entry);
            setQuickSetParamOptions(source, element, &entry, nullptr);
            setArrayOptions(source, element, &entry);
        }
    }

    Action& remove = Append(actions, this, ACTTYPE_NONE, source, "Remove");
    for (Component* object : placed) {
        SetValues(Append(remove, this, ACTTYPE_REMOVE_ELEMENT, source, object->GetName(), Requests::All),
                  object->GetSimObjectID());
    }
    return true;
}

bool ElementGroup::SetElementOptions(ActionList* list, eActionSource source, std::string caption,
                                     eNewElementAction after, eNewElementAction before) {
    Action& header = Append(*list, this, ACTTYPE_RENDER_REQUEST, source, caption);
    for (int preset = after + 1; preset < before; ++preset)
        SetValues(Append(header, this, ACTTYPE_NEW_ELEMENT, source, newElementNames(preset), Requests::All), preset);
    return true;
}

bool ElementGroup::SetNumOptions(Action* action, Component* component, Parameter* parameter, std::string*,
                                 eActionSource source) {
    const auto* range = std::ranges::find(numberRanges, parameter->getOptionsType(), &NumberRange::options);
    if (range == std::end(numberRanges))
        return false;
    const eParamName name = parameter->getName();
    const int id = component->GetSimObjectID();
    const std::string unit = std::string(Parameter::paramMultiplierStrings(parameter->getMult())) +
                             std::string(Parameter::paramUnitGUIStrings(parameter->getUnits()));
    const double factor = Parameter::paramMultiplierValues(parameter->getMult());
    for (int key = range->first; key <= range->last; ++key) {
        const double number = Parameter::paramNumValues(key);
        if (!parameter->getIncludeZero() && number == 0)
            continue;
        Action& entry = Append(*action, this, ACTTYPE_PARAMETER_CHOICE, source,
                               std::string(Parameter::paramNumStrings(key)) + " " + unit, Requests::All);
        entry.SetChecked(parameter->testValue(number * factor));
        SetValues(entry, id, name, key);
    }

    Action& multipliers = Append(*action, this, ACTTYPE_PARAMETER_MULTIPLIER, source, "multiplier");
    for (int multiplier = PM_ATTO; multiplier <= PM_PETA; ++multiplier) {
        Action& entry = Append(multipliers, this, ACTTYPE_PARAMETER_MULTIPLIER, source,
                               Parameter::paramMultiplierDesc(multiplier), Requests::All);
        entry.SetChecked(parameter->getMult() == multiplier);
        SetValues(entry, id, name, multiplier);
    }
    return true;
}

bool ElementGroup::setArrayOptions(eActionSource source, Component* component, Action* action) {
    Array* array = component->GetLayout() ? component->GetLayout()->array : nullptr;
    if (!array)
        return true;
    Action& header = Append(*action, this, ACTTYPE_NONE, source, "arrayParameters");
    setQuickSetParamOptions(source, array, &header, array);
    return true;
}

bool ElementGroup::setElementEdit(eActionSource source, Component* component, Action* action) {
    if (!IsBuildingOrCity(*component))
        return false;
    if (!component->TestParameterValue(PN_SYSTYP, PV_TYPE_BUILDING))
        return true;
    Action& controls = Append(*action, component, ACTTYPE_NONE, source, "Controls...");
    for (const EditButton& button : editButtons) {
        Action& entry =
            Append(controls, component, ACTTYPE_EDIT, source, Component::componentEditStrings(button.command));
        entry.SetAsButton(true);
        if (button.choices)
            entry.SetButtonOptions(button.choices->first, button.choices->second);
        SetValues(entry, component->GetSimObjectID(), -1, button.command);
    }
    return true;
}

bool ElementGroup::setQuickSetParamOptions(eActionSource source, Component* component, Action* action,
                                           SimObject* owner) {
    SimObject* object = owner ? owner : this;
    const int id = component->GetSimObjectID();
    for (Parameter* parameter : *component->GetQuickParameters()) {
        const eParamOptionsType options = parameter->getOptionsType();
        if (options == PO_NONE || !parameter->showOptions)
            continue;
        Action* parent = action;
        if (parameter->group != PG_NONE) {
            Action*& header = action->subActionMap[parameter->group];
            if (!header)
                header = &Append(*action, object, ACTTYPE_PARAMETER_CHOICE, source,
                                 Parameter::paramGroupStrings(parameter->group));
            parent = header;
        }
        const eParamName name = parameter->getName();
        Action& entry = Append(*parent, object, ACTTYPE_PARAMETER_CHOICE, source, Parameter::paramNameGUIStrings(name));

        if (OffersKeywords(options)) {
            const auto [first, last] = parameter->getParamLimits();
            if (first <= 0 || last > PV_LAST)
                continue;
            for (int key = first; key <= last; ++key) {
                Action& choice = Append(entry, object, ACTTYPE_PARAMETER_CHOICE, source,
                                        Parameter::paramValStrings(key), Requests::All);
                choice.SetRequest(ACTREQ_RESIMULATE, parameter->ReSimOnChange());
                choice.SetChecked(parameter->testValue(std::string(Parameter::paramValStrings(key))));
                SetValues(choice, id, name, key);
            }
        } else if (options == PO_TEXTS) {
            const std::vector<std::string>* texts = Parameter::FindStringOptions(name);
            for (std::size_t text = 0; texts && text < texts->size(); ++text) {
                Action& choice = Append(entry, object, ACTTYPE_PARAMETER_CHOICE, source, (*texts)[text], Requests::All);
                choice.SetChecked(parameter->testValue((*texts)[text]));
                SetValues(choice, id, name, static_cast<int>(text));
            }
        } else if (OffersNumbers(options)) {
            std::string unused;
            SetNumOptions(&entry, component, parameter, &unused, source);
        }
    }
    return true;
}
