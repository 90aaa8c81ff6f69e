// What a file dropped on the simulation may become: a floor plan, a model, a source with a radiation pattern.

#include "engine/evaluation/SimEvaluation.h"

#include "engine/geometry/Coordinates.h"
#include "engine/objects/Action.h"
#include "engine/propagation/RadiationPattern.h"
#include "engine/scene/EditModes.h"
#include "engine/scene/ElementPresets.h"
#include "engine/scene/OpticElement.h"
#include "engine/scene/ParameterSetting.h"

#include <algorithm>

namespace {

bool NameHolds(std::string_view fileName, std::initializer_list<std::string_view> texts) {
    return std::ranges::any_of(texts,
                               [fileName](std::string_view text) { return fileName.find(text) != fileName.npos; });
}

bool IsSavedSimulation(std::string_view fileName) {
    return NameHolds(fileName, {".xml", ".XML"});
}

bool IsImage(std::string_view fileName) {
    return NameHolds(fileName, {".jpg", ".JPG", ".jpeg", ".JPEG", ".png", ".PNG"});
}

bool IsModel(std::string_view fileName) {
    return NameHolds(fileName, {".3ds", ".3DS", ".obj", ".OBJ"});
}

bool IsBuilding(const Component& element) {
    return element.TestParameterValue(PN_SYSTYP, PV_TYPE_BUILDING);
}

bool IsCity(const Component& element) {
    const eParamValue type = element.GetParameterValueOr(PN_SYSTYP, PV_NONE);
    return type >= PV_TYPE_URBAN_CITY && type <= PV_TYPE_RURAL_REGION;
}

struct Census {
    bool anyElement = false;
    bool building = false;
    bool city = false;
};

Census TakeCensus() {
    Census census;
    for (const auto& [id, element] : OpticElement::opticElementMap()) {
        census.anyElement = true;
        census.building = census.building || IsBuilding(*element);
        census.city = census.city || IsCity(*element);
    }
    return census;
}

/// How a response starts its new system, and whether it traces in three dimensions.
struct NewSystem {
    int command;
    bool in3d;
};

std::optional<NewSystem> SystemOf(eDropFileResponse response) {
    switch (response) {
    case DROP_PLAN_NEW_BUILDING_2D:
    case DROP_CLEAR_PLAN_NEW_BUILDING_2D:
    case DROP_MODEL_NEW_BUILDING_2D:
    case DROP_CLEAR_MODEL_NEW_BUILDING_2D:
        return NewSystem{EDIT_ADD_BUILDING_2D, false};
    case DROP_PLAN_NEW_BUILDING_3D:
    case DROP_CLEAR_PLAN_NEW_BUILDING_3D:
    case DROP_MODEL_NEW_BUILDING_3D:
    case DROP_CLEAR_MODEL_NEW_BUILDING_3D:
        return NewSystem{EDIT_ADD_BUILDING_3D, true};
    case DROP_PLAN_NEW_CITY_2D:
    case DROP_CLEAR_PLAN_NEW_CITY_2D:
    case DROP_MODEL_NEW_CITY_2D:
    case DROP_CLEAR_MODEL_NEW_CITY_2D:
        return NewSystem{EDIT_ADD_CITY_2D, false};
    case DROP_PLAN_NEW_CITY_3D:
    case DROP_CLEAR_PLAN_NEW_CITY_3D:
    case DROP_MODEL_NEW_CITY_3D:
    case DROP_CLEAR_MODEL_NEW_CITY_3D:
        return NewSystem{EDIT_ADD_CITY_3D, true};
    default:
        return std::nullopt;
    }
}

OpticElement* FirstSystem(const SimulationData& scene) {
    const auto found = std::ranges::find_if(
        scene.opticElements, [](const OpticElement* element) { return element->GetElementType() == PV_TYPE_SYSTEM; });
    return found == scene.opticElements.end() ? nullptr : *found;
}

OpticElement* FirstBuildingOrCity(const SimulationData& scene) {
    const auto found = std::ranges::find_if(scene.opticElements,
                                            [](const OpticElement* element) { return IsBuildingOrCity(*element); });
    return found == scene.opticElements.end() ? nullptr : *found;
}

void SetPatternParameters(OpticElement& element, const std::string& fileName) {
    ApplySettings(element, {{PN_RPFIL, fileName.c_str()},
                            {PN_RPAT, PV_PATTERN_FROM_FILE},
                            {PN_RPATAPP_SRC, PV_TRUE},
                            {PN_RPATAPP_TORAYS, PV_TRUE},
                            {PN_RENDRAD, PV_TRUE},
                            {PN_SCA, PV_SCALE_LOGARITHMIC},
                            {PN_RPATRES, PV_RESOLUTION_MEDIUM},
                            {PN_RPATCOLOR, PV_COLORSCALE_BLUE_YELLOW}});
}

/// Gives the element the file, and the trace dimension of the new system, and builds it anew.
int TakeFile(OpticElement* element, const std::string& fileName, bool in3d) {
    if (!element)
        return SimObject::noId;
    element->SetParameterValue(PN_FNAM, fileName);
    if (in3d)
        ApplySettings(*element, {{PN_TRACEDIM, NUM_DIM_3D}});
    element->QuickSetToChildren(true);
    return element->GetSimObjectID();
}

} // namespace

std::vector<eDropFileResponse> SimEvaluation::getFileDropOptions(const std::string& fileName) const {
    const Census census = TakeCensus();
    std::vector<eDropFileResponse> offers;
    const auto offer = [&offers](std::initializer_list<eDropFileResponse> responses) {
        offers.insert(offers.end(), responses);
    };
    if (IsSavedSimulation(fileName)) {
        if (census.anyElement)
            offer({DROP_CLEAR_AND_OPEN_SIMULATION, DROP_ADD_SIMULATION});
        else
            offer({DROP_OPEN_SIMULATION});
    }
    if (IsImage(fileName)) {
        if (!census.anyElement) {
            offer({DROP_PLAN_NEW_BUILDING_2D, DROP_PLAN_NEW_BUILDING_3D, DROP_PLAN_NEW_CITY_2D, DROP_PLAN_NEW_CITY_3D});
        } else {
            offer({DROP_CLEAR_PLAN_NEW_BUILDING_2D, DROP_CLEAR_PLAN_NEW_BUILDING_3D, DROP_CLEAR_PLAN_NEW_CITY_2D,
                   DROP_CLEAR_PLAN_NEW_CITY_3D});
            if (census.building)
                offer({DROP_PLAN_EXISTING_BUILDING});
            if (census.city)
                offer({DROP_PLAN_EXISTING_CITY});
        }
    }
    if (IsModel(fileName)) {
        if (!census.anyElement) {
            offer({DROP_MODEL_NEW_OBJECT, DROP_MODEL_NEW_BUILDING_2D, DROP_MODEL_NEW_BUILDING_3D,
                   DROP_MODEL_NEW_CITY_2D, DROP_MODEL_NEW_CITY_3D});
        } else {
            offer({DROP_CLEAR_MODEL_NEW_OBJECT, DROP_CLEAR_MODEL_NEW_BUILDING_2D, DROP_CLEAR_MODEL_NEW_BUILDING_3D,
                   DROP_CLEAR_MODEL_NEW_CITY_2D, DROP_CLEAR_MODEL_NEW_CITY_3D});
            if (census.building)
                offer({DROP_MODEL_ADD_TO_BUILDING, DROP_MODEL_OBJECT_IN_BUILDING});
            if (census.city)
                offer({DROP_MODEL_ADD_TO_CITY, DROP_MODEL_OBJECT_IN_CITY});
        }
    }
    if (RadiationPattern::isPatternFile(fileName)) {
        if (!census.anyElement) {
            offer({DROP_PATTERN_NEW_SOURCE});
        } else {
            offer({DROP_PATTERN_ADD_SOURCE});
            if (census.building)
                offer({DROP_PATTERN_SOURCE_IN_BUILDING});
            if (census.city)
                offer({DROP_PATTERN_SOURCE_IN_CITY});
        }
    }
    return offers;
}

void SimEvaluation::SceneChanging() {
    // The rays of the last run may have met surfaces that are about to change or go.
    if (resultsDoc)
        ClearEvaluated();
    ForgetRenderings();
}

int SimEvaluation::DropFile(const std::string& fileName, eDropFileResponse response) {
    // Opening saved simulations, adding a model to what exists and the isolated model are not built: they change
    // nothing, rather than report a success that did not use the file.
    const bool changesNothing = response < DROP_PLAN_NEW_BUILDING_2D || response == DROP_PLAN_EXISTING_CITY ||
                                response == DROP_MODEL_NEW_OBJECT || response == DROP_CLEAR_MODEL_NEW_OBJECT ||
                                (response >= DROP_MODEL_ADD_TO_BUILDING && response <= DROP_MODEL_OBJECT_IN_CITY) ||
                                response > DROP_PATTERN_SOURCE_IN_CITY;
    const bool isPattern = RadiationPattern::isPatternFile(fileName);
    if (changesNothing || StillProcessing() || (response >= DROP_PATTERN_NEW_SOURCE && !isPattern))
        return noId;

    // Only some responses make a working document when there is none; the others work on the scene there is.
    const bool makesScene = response != DROP_PLAN_EXISTING_BUILDING && response != DROP_PATTERN_ADD_SOURCE;
    const auto workingScene = [this, makesScene]() -> SimulationData* {
        if (!simDoc && makesScene)
            GetActionable(ACTSRC_NONE, noId);
        return simDoc ? simDoc->GetTopActionable() : nullptr;
    };

    if (response >= DROP_CLEAR_PLAN_NEW_BUILDING_2D && response <= DROP_CLEAR_PLAN_NEW_CITY_3D && simDoc) {
        SceneChanging();
        for (SimulationData* scene : simDoc->dataGroups)
            scene->Empty();
    }
    if (response >= DROP_CLEAR_MODEL_NEW_BUILDING_2D && response <= DROP_CLEAR_MODEL_NEW_CITY_3D && simDoc) {
        SceneChanging();
        simDoc->RemoveChildrenType("SimulationData", true);
        // A new system needs a scene to go in.
        GetActionable(ACTSRC_NONE, noId);
    }

    if (const std::optional<NewSystem> system = SystemOf(response)) {
        if (!workingScene() || !StartWirelessNetwork(system->command))
            return noId;
        SimulationData& scene = *workingScene();
        const bool plan = response <= DROP_CLEAR_PLAN_NEW_CITY_3D;
        OpticElement* element =
            plan ? (scene.opticElements.empty() ? nullptr : scene.opticElements.back()) : FirstSystem(scene);
        return TakeFile(element, fileName, system->in3d);
    }

    SimulationData* scene = workingScene();
    if (!scene)
        return noId;
    switch (response) {
    case DROP_PLAN_EXISTING_BUILDING: {
        OpticElement* system = FirstSystem(*scene);
        if (!system)
            return noId;
        SceneChanging();
        return TakeFile(system, fileName, false);
    }
    case DROP_PATTERN_NEW_SOURCE:
    case DROP_PATTERN_ADD_SOURCE: {
        Action action;
        action.SetType(ACTTYPE_NEW_ELEMENT);
        action.SetValueID1(NEW_SOURCE_POINT_360DEG);
        scene->ForceSelected(&action, ACTSRC_VIEW_3D);
        auto* source = dynamic_cast<OpticElement*>(action.createdObject);
        if (!source)
            return noId;
        SceneChanging();
        SetPatternParameters(*source, fileName);
        source->QuickSetToChildren(true);
        return source->GetSimObjectID();
    }
    case DROP_PATTERN_SOURCE_IN_BUILDING:
    case DROP_PATTERN_SOURCE_IN_CITY: {
        OpticElement* network = FirstBuildingOrCity(*scene);
        if (!network)
            return noId;
        SceneChanging();
        // The new source is placed where the last pick ray meets the element's plane of sources.
        SetPatternParameters(*network, fileName);
        network->ReceiveAction("", ACTSRC_ID_STRING, EDIT_CITY_ADD_SOURCE);
        Coordinates from = trackPoint1 ? *trackPoint1 : Coordinates(0, 0, 1);
        Coordinates to = trackPoint2 ? *trackPoint2 : Coordinates(0, 0, -1);
        TrackEvent event;
        event.startPoint = &from;
        event.finishPoint = &to;
        event.eventType = GUI_TRANSITION_CLICKLEFT;
        network->ReceiveTrackEvent(&event);
        SetPatternParameters(*network, fileName);
        ApplySettings(*network, {{PN_WHOWAS, PV_SHOW_SOLID}});
        network->QuickSetToChildren(true);
        return network->GetSimObjectID();
    }
    default:
        return noId;
    }
}
