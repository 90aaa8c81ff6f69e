#include "engine/propagation/EMReceiver.h"

#include "engine/geometry/PointList.h"

EMReceiver::EMReceiver() {
    objTypeStr = "EMReceiver";
    hasLayout = true;
    renderWithParent = true;
    showInDataTree = false;
}

EMReceiver::~EMReceiver() {
    std::erase(EMReceiverList(), this);
}

std::vector<EMReceiver*>& EMReceiver::EMReceiverList() {
    static auto* const receivers = new std::vector<EMReceiver*>; // outlives objects of static lifetime
    return *receivers;
}

bool EMReceiver::FromXml(CElement* element) {
    if (!Component::FromXml(element))
        return false;
    setQuickSet(true);
    showInDataTree = true;
    return QuickSetToChildren(true);
}

bool EMReceiver::ToRenderData(ObjectRenderList* records) {
    AppendOwnRecord(*this, *records);
    SimObject::ToRenderData(records);
    return true;
}

bool EMReceiver::SetActions(int) {
    SetActionableName("EMReceiver");
    return true;
}

Action* EMReceiver::ReceiveAction(const std::string& action, eActionSource source, int key) {
    return ActionAble::ReceiveAction(action, source, key);
}
