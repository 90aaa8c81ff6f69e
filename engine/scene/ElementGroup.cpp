// The group's life, its XML form, its drawing and the stages of ray tracing.

#include "engine/scene/ElementGroup.h"

#include "engine/geometry/Layout.h"
#include "engine/propagation/EMRadiation.h"
#include "engine/scene/OpticElement.h"

#include <utility>

ElementGroup::ElementGroup() {
    objTypeStr = "ElementGroup";
    hasLayout = true;
    renderWithParent = true;
    alwaysQuickSet = true;
}

bool ElementGroup::Empty() {
    statusLog_p() << "ElementGroup::Empty\n";
    return Component::Empty();
}

void ElementGroup::ChildrenRemoved() {
    Component::ChildrenRemoved();
    ForgetRemoved(childGroups);
    ForgetRemoved(opticElements);
    ForgetRemoved(emRadiations);
}

bool ElementGroup::RemoveElement(const SimObject* element) {
    const auto listed = std::ranges::find_if(opticElements, [element](const SimObject* own) { return own == element; });
    return listed != opticElements.end() && RemoveChild(*listed, true);
}

bool ElementGroup::FromXml(CElement* element) {
    statusLog_p() << "ElementGroup::FromXml\n";
    if (!Component::FromXml(element))
        return false;
    DropElementsOfLiveChildren();
    LoadVectorFromMap(&opticElements, "OpticElement");
    LoadVectorFromMap(&emRadiations, "EMRadiation");
    LoadVectorFromMap(&childGroups, "ElementGroup");
    return true;
}

bool ElementGroup::ToXml(CElement* element, bool compact) {
    statusLog_p() << "ElementGroup::ToXml\n";
    // A group's elements cannot be derived from its parameters, so they are saved in quick-set mode too.
    const bool wasQuickSet = std::exchange(isQuickSet, false);
    const bool written = Component::ToXml(element, compact);
    isQuickSet = wasQuickSet;
    return written;
}

bool ElementGroup::ToRenderData(ObjectRenderData* record) {
    return Component::ToRenderData(record);
}

bool ElementGroup::ToRenderData(ObjectRenderList* records) {
    ToRenderData(records->emplace_back(std::make_unique<ObjectRenderData>()).get());
    return Component::ToRenderData(records);
}

bool ElementGroup::ToRenderData(TextRenderData* record) {
    Component::ToRenderData(record);
    SetActions(ACTSRC_VIEW_3D);
    return true;
}

bool ElementGroup::ToRenderData(TextRenderList* records) {
    ToRenderData(records->emplace_back(std::make_unique<TextRenderData>()).get());
    Component::ToRenderData(records);
    SetActions(ACTSRC_VIEW_3D);
    return true;
}

template <class Stage>
bool ElementGroup::RunStage(Stage stage) {
    bool any = false;
    for (OpticElement* element : opticElements)
        any = stage(*element) || any;
    for (ElementGroup* group : childGroups)
        any = stage(*group) || any;
    return any;
}

bool ElementGroup::ResetDetection() {
    RunStage([](auto& part) { return part.ResetDetection(); });
    return true;
}

bool ElementGroup::TransmitSourceToVolume() {
    RunStage([](auto& part) { return part.TransmitSourceToVolume(); });
    return true;
}

bool ElementGroup::TransmitVolumeToInterface(std::vector<EMRadiation*>* radiations) {
    return RunStage([radiations](auto& part) { return part.TransmitVolumeToInterface(radiations); });
}

bool ElementGroup::TransmitInterfaceToVolume() {
    return RunStage([](auto& part) { return part.TransmitInterfaceToVolume(); });
}

void ElementGroup::CollectInterfaces(std::vector<Interface*>& interfaces) const {
    for (const OpticElement* element : opticElements)
        interfaces.insert(interfaces.end(), element->interfaces.begin(), element->interfaces.end());
    for (const ElementGroup* group : childGroups)
        group->CollectInterfaces(interfaces);
}

bool ElementGroup::ClearReceivedRadiation() {
    RunStage([](auto& part) { return part.ClearReceivedRadiation(); });
    return true;
}

bool ElementGroup::InitialTransmit(bool pending) {
    RunStage([pending](auto& part) { return part.InitialTransmit(pending); });
    return true;
}
