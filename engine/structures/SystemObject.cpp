#include "engine/structures/SystemObject.h"

#include "engine/geometry/PointList.h"
#include "engine/geometry/Transformation.h"
#include "engine/import/Importer.h"
#include "engine/structures/HeldObjects.h"

SystemObject::SystemObject() {
    objTypeStr = "SystemObject";
    hasLayout = true;
    renderWithParent = true;
    showInDataTree = true;
    setQuickSet(true);
    position.SetName("position");
    // It follows from the layout, so it is never saved.
    position.transient = true;
    AddMemberChild(position);
}

SystemObject::~SystemObject() {
    RemoveChild(&position, false);
}

void SystemObject::PlacePosition() {
    position.Transformed(false);
    position.SetValues(0, 0, 0);
    if (Transformation* placement = GetGlobalTransformation())
        placement->Transform(position);
}

bool SystemObject::checkParams() {
    if (paramsUpToDate)
        return true;
    PlacePosition();
    paramsUpToDate = true;
    return true;
}

bool SystemObject::FromXml(CElement* element) {
    if (!Component::FromXml(element))
        return false;
    LoadResponses(*this);
    PlacePosition();
    setQuickSet(true);
    showInDataTree = true;
    return QuickSetToChildren(true);
}

bool SystemObject::ToXml(CElement* element, bool compact) {
    LentChildren saved(*this);
    saved.Lend(responses());
    return Component::ToXml(element, compact);
}

bool SystemObject::QuickSetToChildren(bool) {
    if (!m_importer) {
        m_importer = std::make_unique<Importer>();
        m_importer->Initialize();
        m_importer->SetName("imp1");
    }
    checkParams();
    // The importer answers true for the file it holds already; it reads no models so far, and so this loads nothing.
    if (const auto file = GetParameterValueOr(PN_FNAM, std::string()); file.size() > 1)
        m_importer->loadFile(file, IMPORT_MODEL, true);
    for (const eParamName placement : {PN_SCL, PN_RSE, PN_FWRD, PN_UP})
        PassParameter(placement, this, m_importer.get());
    // The position is placed again at the next checkParams.
    paramsUpToDate = false;
    return true;
}

bool SystemObject::ToRenderData(ObjectRenderList* records) {
    AppendOwnRecord(*this, *records);
    return SimObject::ToRenderData(records);
}

bool SystemObject::SetActions(int) {
    SetActionableName("SystemObject");
    return true;
}

Action* SystemObject::ReceiveAction(const std::string& action, eActionSource source, int key) {
    return ActionAble::ReceiveAction(action, source, key);
}
