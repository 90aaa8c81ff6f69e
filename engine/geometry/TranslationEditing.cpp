#include "engine/geometry/PointList.h"
#include "engine/geometry/Tracking.h"
#include "engine/geometry/Transformation.h"
#include "engine/geometry/Translation.h"

#include <algorithm>
#include <cmath>

namespace {

struct AxisDrag {
    std::string_view action;
    TrackingTarget target;
    std::array<double, 3> direction;
    bool logged;
};

constexpr AxisDrag axisDrags[] = {
    {"movex", TrackingTarget::Line, {1, 0, 0}, true},   {"movey", TrackingTarget::Line, {0, 1, 0}, true},
    {"movez", TrackingTarget::Line, {0, 0, 1}, true},   {"movexy", TrackingTarget::Plane, {0, 0, 1}, false},
    {"moveyz", TrackingTarget::Plane, {1, 0, 0}, true}, {"movezx", TrackingTarget::Plane, {0, 1, 0}, true},
};

VectorQUICK WithLength(VectorQUICK vector, double length) {
    vector.Normalize();
    return vector *= length;
}

/// The shaft and the two strokes of the head, as pairs of points.
PointList Arrow(const CoordQUICK& tail, const CoordQUICK& head) {
    constexpr double acrossAxis = 0.3141;
    constexpr double headLength = 0.1;
    constexpr double headWidth = 0.05;
    const VectorQUICK xAxis(1.0, 0.0, 0.0);
    const VectorQUICK yAxis(0.0, 1.0, 0.0);
    const VectorQUICK zAxis(0.0, 0.0, 1.0);

    CoordQUICK shaft = head;
    shaft -= tail;
    const bool acrossX = std::abs(shaft.x) < acrossAxis;
    const bool acrossY = std::abs(shaft.y) < acrossAxis;
    const double length = shaft.GetLength();

    PointList points;
    AddPoint(points, tail, handleGreen);
    AddPoint(points, head, handleGreen);
    for (const VectorQUICK& axis : {acrossX ? xAxis : yAxis, acrossX && acrossY ? yAxis : zAxis}) {
        VectorQUICK side(3);
        side.SetCross(shaft, axis);
        CoordQUICK barb = head;
        barb -= WithLength(shaft, headLength * length);
        barb -= WithLength(side, headWidth * length);
        AddPoint(points, head, handleGreen);
        AddPoint(points, barb, handleGreen);
    }
    return points;
}

} // namespace

bool Translation::ToRenderData(ObjectRenderData* record) {
    SimObject::ToRenderData(record);
    SimObject* placed = PlacedObject();
    if (!placed || !placed->renderLayout)
        return false;
    if (const SimObject* above = placed->GetParent(); above && above->TestType("OpticElement") && !above->renderLayout)
        return false;

    record->SetType(RenderType::Lines);
    pointThickness = lineThickness = 1.0F;
    filled = false;

    const CoordQUICK origin(3);
    const Transformation* upper = placed->GetUpperTransformation();
    const Transformation* global = placed->GetGlobalTransformation();
    SetRecordPoints(*record, Arrow(upper ? upper->TransformPoint(origin) : origin,
                                   global ? global->TransformPoint(origin) : CoordQUICK(coord)));
    record->SetMouseSensitive(true);
    record->SetUnderMouse(false);
    return true;
}

bool Translation::ToRenderData(ObjectRenderList* records) {
    AppendOwnRecord(*this, *records);
    return SimObject::ToRenderData(records);
}

bool Translation::SetActions(int) {
    SetActionableName("Translation");
    return true;
}

Action* Translation::ReceiveAction(const std::string& action, eActionSource source, int key) {
    Action* found = ActionAble::ReceiveAction(action, source, key);
    statusLog_p() << "Translation ... received action: " << action << "\n";

    coord.Transformed(false);
    Coordinates seenFromAbove(coord);
    SimObject* placed = PlacedObject();
    if (const Transformation* upper = placed ? placed->GetUpperTransformation() : nullptr)
        upper->Transform(seenFromAbove);

    const AxisDrag* drag = std::ranges::find(axisDrags, action, &AxisDrag::action);
    const bool alongAxis = drag != std::end(axisDrags);
    if (alongAxis || action == "scale" || action == "moveScale") {
        targetLine.reset();
        targetPlane.reset();
        trackingObject = this;
    }
    if ((alongAxis && drag->logged) || action == "moveScale" || action == "moveClear")
        statusLog_p() << "execute " << action << " here...\n";

    if (alongAxis) {
        const auto [x, y, z] = drag->direction;
        SetTrackingTarget(drag->target, seenFromAbove, Direction(x, y, z));
    } else if (action == "moveScale") {
        SetTrackingTarget(TrackingTarget::Line, seenFromAbove, Direction(seenFromAbove));
    } else if (action == "moveClear") {
        coord.SetZero();
    }
    MovePlacedObject();
    return found;
}

bool Translation::ReceiveTrackEvent(TrackEvent* event) {
    statusLog_p() << "Translation::ReceiveMouseTarget() .. SimObjectID = " << simObjectId << "\n";
    if (!event || !event->startPoint || !event->finishPoint)
        return false;
    if (targetLine)
        targetLine->Print();
    if (targetPlane)
        targetPlane->Print();
    std::unique_ptr<Coordinates> picked = PickTrackedPoint(event);
    if (!picked)
        return false;

    coord.Transformed(false);
    coord.CopyTr(*picked);
    SimObject* placed = PlacedObject();
    if (Transformation* upper = placed ? placed->GetUpperTransformation() : nullptr)
        upper->TransformInv(coord);
    trackingPoint = std::make_shared<Coordinates>(*picked);
    trackCurrentPoint = std::move(picked);
    MovePlacedObject();
    return false;
}

void Translation::MovePlacedObject() {
    Refresh();
    if (SimObject* placed = PlacedObject())
        placed->ApplyTransformation(true);
}
