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
    eNewElementAction after; ///< Both bounds are left out.
    eNewElementAction before;
};

// The trace volumes are made only when asked for by number.
constexpr Family families[] = {
    {"System", eNewElementAction(46), eNewElementAction(52)},
    {"Source", eNewElementAction(1), eNewElementAction(13)},
    {"Mirror", eNewElementAction(14), eNewElementAction(20)},
    {"Lens", eNewElementAction(21), eNewElementAction(30)},
    {"Waveguide", eNewElementAction(31), eNewElementAction(40)},
    {"Object", eNewElementAction(41), eNewElementAction(45)},
    {"Detector", eNewElementAction(53), eNewElementAction(55)},
    {"FDTDVolume", eNewElementAction(56), eNewElementAction(63)},
    {"ElementGroup", eNewElementAction(72), eNewElementAction(74)},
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
    {PO_DIM, eParamNumber(3), eParamNumber(5)},           {PO_RATIO, eParamNumber(8), eParamNumber(12)},
    {PO_TENTHS, eParamNumber(15), eParamNumber(25)},      {PO_FRACTION, eParamNumber(28), eParamNumber(35)},
    {PO_SIGNED10, eParamNumber(38), eParamNumber(46)},    {PO_SIGNED_COUNT, eParamNumber(49), eParamNumber(69)},
    {PO_SMALL, eParamNumber(72), eParamNumber(79)},       {PO_COUNT, eParamNumber(82), eParamNumber(92)},
    {PO_HUNDRED, eParamNumber(95), eParamNumber(102)},    {PO_TENS, eParamNumber(105), eParamNumber(115)},
    {PO_THOUSAND, eParamNumber(118), eParamNumber(128)},  {PO_HUNDREDS, eParamNumber(131), eParamNumber(141)},
    {PO_ROTATION, eParamNumber(179), eParamNumber(191)},  {PO_ANGLE, eParamNumber(194), eParamNumber(201)},
    {PO_FREQ, eParamNumber(228), eParamNumber(242)},      {PO_SIZE, eParamNumber(245), eParamNumber(255)},
    {PO_SIGN, eParamNumber(258), eParamNumber(260)},      {PO_GAIN, eParamNumber(263), eParamNumber(273)},
    {PO_SIGNED100, eParamNumber(276), eParamNumber(290)}, {PO_SIGNED1000, eParamNumber(293), eParamNumber(313)},
};

constexpr int lastKeyword = 386;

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
    Action& rendering = Append(actions, this, ACTTYPE_RENDER_REQUEST, source, "Rendering");
    Action& elements =
        SetValues(Append(rendering, this, ACTTYPE_RENDER_REQUEST, source, actRenderReqNames(1), Requests::Redraw), 1);
    SetValues(Append(elements, this, ACTTYPE_RENDER_REQUEST, source, actRenderReqNames(4), Requests::Redraw), 4);
    if (!EMRadiation::radMap().empty())
        SetValues(Append(elements, this, ACTTYPE_RENDER_REQUEST, source, actRenderReqNames(5), Requests::Redraw), 5);
    if (!FDTDWrapper::FDTDList().empty())
        SetValues(Append(elements, this, ACTTYPE_RENDER_REQUEST, source, actRenderReqNames(7), Requests::Redraw), 7);
    if (!Profile::profiles().empty()) {
        SetValues(Append(rendering, this, ACTTYPE_RENDER_REQUEST, source, actRenderReqNames(3), Requests::Redraw), 3);
        SetValues(Append(rendering, this, ACTTYPE_RENDER_REQUEST, source, actRenderReqNames(2), Requests::All), 2);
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
        SetElementOptions(&presets, source, std::string(family.caption), family.after, family.before);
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
        for (int step = 1; step <= 16; ++step) {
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
            if (first <= 0 || last > lastKeyword)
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
