#include "engine/structures/WayLine.h"

#include "engine/geometry/PointList.h"
#include "engine/structures/ChildPoints.h"

WayLine::WayLine() {
    objTypeStr = "WayLine";
    hasLayout = true;
    renderWithParent = true;
    setQuickSet(true);
}

WayLine::WayLine(const WayLine& other) : Component(other), lineLift(other.lineLift) {
    hasLayout = other.hasLayout;
    renderWithParent = other.renderWithParent;
    setQuickSet(true);
}

Coordinates& WayLine::AddPoint(const Coordinates& point) {
    return AppendChildPoint(*this, points, point);
}

void WayLine::ChildrenRemoved() {
    Component::ChildrenRemoved();
    ForgetRemoved(points);
}

bool WayLine::FromXml(CElement* element) {
    if (!Component::FromXml(element))
        return false;
    LoadChildPoints(*this, points);
    lastPoint = 1;
    return QuickSetToChildren(true);
}

bool WayLine::Print() {
    statusLog_p() << "bool WayLine::Print()\n";
    return Component::Print();
}

bool WayLine::SetActions(int) {
    SetActionableName("WayLine");
    return true;
}

Action* WayLine::ReceiveAction(const std::string& action, eActionSource source, int key) {
    return ActionAble::ReceiveAction(action, source, key);
}

bool WayLine::ToRenderData(ObjectRenderData* record) {
    SimObject::ToRenderData(record);
    record->renderGroup = RenderGroup::Structures;
    if (points.size() < 2)
        return true;
    // Each segment is a pair of its own ends.
    const int vertexCount = 2 * (static_cast<int>(points.size()) - 1);
    record->InitQuickLoadPoints(vertexCount, 3, 3, 0);
    record->InitRenderIndices(vertexCount, true);
    for (int vertex = 0; vertex < vertexCount; ++vertex) {
        const Coordinates& point = *points[(vertex + 1) / 2];
        record->QuickSetCoord(vertex, point[0], point[1], point[2] + lineLift);
    }
    record->QuickSetAllColors(1.0F, 1.0F, 1.0F);
    record->SetType(RenderType::Lines);
    return true;
}

bool WayLine::ToRenderData(ObjectRenderList* records) {
    AppendOwnRecord(*this, *records);
    return SimObject::ToRenderData(records);
}
