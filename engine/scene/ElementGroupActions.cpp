// Carrying out a client's choices, and making elements from presets.

#include "engine/scene/ElementGroup.h"

#include "engine/geometry/Layout.h"
#include "engine/objects/Action.h"
#include "engine/scene/ElementPresets.h"
#include "engine/scene/OpticElement.h"
#include "engine/structures/FreqResponse.h"

namespace {

constexpr std::string_view groupName = "Group";

struct PositionStep {
    std::string_view caption;
    const char* layoutWord;
    bool thenDragAngle = false;
};

/// From step 1 on.
constexpr PositionStep positionSteps[] = {
    {"rotateX", "rotatex", true},
    {"rotateY", "rotatey", true},
    {"rotateZ", "rotatez", true},
    {"rotateAngle", "angle"},
    {"rotateClear", "rotateClear"},
    {"moveX", "movex"},
    {"moveY", "movey"},
    {"moveZ", "movez"},
    {"moveXY", "movexy"},
    {"moveYZ", "moveyz"},
    {"moveZX", "movezx"},
    {"moveClear", "moveClear"},
    {"arrayLine", "arrayLine"},
    {"arrayRing", "arrayRing"},
    {"arraySquare", "arraySquare"},
    {"arrayCircle", "arrayCircle"},
};

/// From RENDREQ_ELEMENTS on, in the order of the requests.
constexpr std::string_view renderRequests[] = {"showElements", "showProfile",     "showProfileData", "showParts",
                                               "showRays",     "showTraceVolume", "showFDTDVolume"};

static_assert(std::size(positionSteps) == ElementGroup::positionStepCount);

const PositionStep* FindStep(int step) {
    return step >= 1 && step <= std::ssize(positionSteps) ? &positionSteps[step - 1] : nullptr;
}

struct FoundPreset {
    const PresetFamily* family = nullptr;
    const ElementPreset* preset = nullptr;
};

FoundPreset FindPreset(int number) {
    static const std::vector<PresetFamily> families = [] {
        std::vector<PresetFamily> all = OpticalPresets();
        all.push_back(NetworkPresets());
        return all;
    }();
    for (const PresetFamily& family : families) {
        for (const ElementPreset& preset : family.presets) {
            if (preset.number == number)
                return {&family, &preset};
        }
    }
    return {};
}

void MakeLossTables(OpticElement& network) {
    const auto make = [&network](eEditOption material) {
        auto table = std::make_unique<FreqResponseArray>();
        OpticElement::setLossValues(material, &network, table.get());
        return table;
    };
    network.wallResponses = make(OPTION_WALL_DOUBLE_BRICK);
    network.floorResponses = make(OPTION_FLOOR_CONCRETE_ITU);
    network.ceilingResponses = make(OPTION_CEILING_BOARD);
}

void MakeReceiverGains(OpticElement& traceVolume) {
    traceVolume.wallResponses = std::make_unique<FreqResponseArray>();
    for (const auto& [frequencyMhz, gain] :
         {std::pair(NUM_FREQ_2400, NUM_GAIN_2), std::pair(NUM_FREQ_5000, NUM_GAIN_4)})
        ApplySettings(*traceVolume.wallResponses->getResponse(frequencyMhz, PM_MEGA, true),
                      {{PN_GAINRX, gain, PU_DBI}});
}

void Refresh(SimObject& object) {
    object.QuickSetToChildren(true);
    object.ApplyTransformation(true);
    object.SetActions(ACTSRC_VIEW_3D);
}

void Position(SimObject& object, int stepNumber, eActionSource source) {
    object.UpdateLayout();
    const PositionStep* step = FindStep(stepNumber);
    if (!step || !object.GetLayout())
        return;
    object.GetLayout()->ReceiveAction(step->layoutWord, source, SimObject::noId);
    if (step->thenDragAngle)
        object.GetLayout()->ReceiveAction("angle", source, SimObject::noId);
}

bool TakesKeyword(eParamOptionsType options) {
    return options == PO_KEYWORDS || options == PO_SWITCH;
}

/// The two ladders of millions are for typing in, and no menu offers them.
bool TakesNumber(eParamOptionsType options) {
    return OffersNumbers(options) && options != PO_MILLION && options != PO_LARGE;
}

void ChooseValue(Component& object, Parameter& parameter, int choice) {
    const eParamName name = parameter.getName();
    const eParamOptionsType options = parameter.getOptionsType();
    if (TakesKeyword(options)) {
        object.UpdateParameterValue(name, static_cast<eParamValue>(choice));
    } else if (options == PO_TEXTS) {
        const std::vector<std::string>* texts = Parameter::FindStringOptions(name);
        if (texts && choice >= 0 && choice < std::ssize(*texts))
            object.UpdateParameterValue(name, (*texts)[choice]);
    } else if (TakesNumber(options) || OffersKeywords(options)) {
        object.UpdateParameterValue(name, static_cast<eParamNumber>(choice));
    }

    const bool rebuild = parameter.ReSimOnChange();
    // The object's actions are renewed first, because rebuilding its owner may delete it.
    object.SetActions(ACTSRC_VIEW_3D);
    if (object.TestType("Array")) {
        object.ParamUpdated();
        if (SimObject* arrayed = object.GetParent() ? object.GetParent()->GetParent() : nullptr)
            arrayed->QuickSetToChildren(rebuild);
    } else if (object.TestType("OpticElement")) {
        object.QuickSetToChildren(rebuild);
    }
}

void SetValue(Component& object, Parameter& parameter, int key) {
    if (TakesKeyword(parameter.getOptionsType()))
        object.UpdateParameterValue(parameter.getName(), static_cast<eParamValue>(key));
    else if (TakesNumber(parameter.getOptionsType()))
        object.UpdateParameterValue(parameter.getName(), static_cast<eParamNumber>(key));
    Refresh(object);
}

void ChangeParameter(SimObject& target, const Action& action) {
    auto* object = dynamic_cast<Component*>(&target);
    Parameter* parameter = object ? object->OwnParameter(static_cast<eParamName>(action.GetValueID2())) : nullptr;
    if (!parameter)
        return;
    const int value = action.GetValueID3();
    if (action.GetType() == ACTTYPE_PARAMETER_CHOICE) {
        ChooseValue(*object, *parameter, value);
    } else if (action.GetType() == ACTTYPE_PARAMETER_VALUE) {
        SetValue(*object, *parameter, value);
    } else if (value >= PM_NONE && value <= PM_PETA) {
        object->UpdateParameterMult(parameter->getName(), static_cast<eParamMultiplier>(value));
        Refresh(*object);
    }
}

} // namespace

std::string_view ElementGroup::newElementNames(int preset) {
    if (preset == NEW_GROUP)
        return groupName;
    const FoundPreset found = FindPreset(preset);
    return found.preset ? found.preset->name : "";
}

std::string_view ElementGroup::actPositionNames(int step) {
    return FindStep(step) ? FindStep(step)->caption : "";
}

std::string_view ElementGroup::actRenderReqNames(int request) {
    return request >= 1 && request <= std::ssize(renderRequests) ? renderRequests[request - 1] : "";
}

Action* ElementGroup::ReceiveAction(const std::string& idString, eActionSource source, int key) {
    Action* action = ActionAble::ReceiveAction(idString, source, key);
    statusLog_p() << "ElementGroup .. received action: " << idString << " SimObjectID = " << simObjectId << " .."
                  << " RenderID = " << renderId << " ..";
    if (!action) {
        statusLog_p() << "actionSelected != NULL\n";
        return nullptr;
    }
    statusLog_p() << " id = " << key << " \n";
    SetActionableName("ElementGroup");
    ForceSelected(action, source);
    return action;
}

bool ElementGroup::ForceSelected(Action* action, eActionSource source) {
    if (!action)
        return false;
    if (action->GetType() == ACTTYPE_NEW_ELEMENT) {
        action->createdObject = CreateFromPreset(action->GetValueID1());
        return true;
    }
    SimObject* target = GetObjectGlobally(action->GetValueID1());
    if (!target)
        return true;

    switch (action->GetType()) {
    case ACTTYPE_POSITION:
        Position(*target, action->GetValueID2(), source);
        break;
    case ACTTYPE_PARAMETER_CHOICE:
    case ACTTYPE_PARAMETER_MULTIPLIER:
    case ACTTYPE_PARAMETER_VALUE:
        ChangeParameter(*target, *action);
        break;
    case ACTTYPE_EDIT:
        target->ReceiveAction(action->GetIDString(), source, action->GetValueID3());
        break;
    case ACTTYPE_REMOVE_ELEMENT:
        RemoveElement(target);
        break;
    default: // Headers, and the requests that are the renderer's.
        break;
    }
    return true;
}

Component* ElementGroup::CreateFromPreset(int number) {
    if (number == NEW_GROUP) {
        ElementGroup* group = childGroups.emplace_back(CreateChild<ElementGroup>());
        group->SetName(groupName);
        ApplySettings(*group, {{PN_TYP, PV_TYPE_ELEMENT_GROUP}});
        Refresh(*group);
        group->SetActions(ACTSRC_VIEW_3D);
        return group;
    }

    const auto [family, preset] = FindPreset(number);
    if (!preset)
        return nullptr;
    OpticElement* element = opticElements.emplace_back(CreateChild<OpticElement>());
    const bool isNetwork = family->tables == PresetTables::Losses;
    element->SetName(preset->name);
    ApplySettings(*element, family->first);
    if (isNetwork)
        PassParameter(PN_SYSTYP, this, element);
    ApplySettings(*element, preset->settings);
    if (isNetwork)
        MakeLossTables(*element);
    else if (family->tables == PresetTables::ReceiverGains)
        MakeReceiverGains(*element);
    ApplySettings(*element, family->last);
    Refresh(*element);
    return element;
}
