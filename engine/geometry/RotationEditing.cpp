#include "engine/geometry/Layout.h"
#include "engine/geometry/PointList.h"
#include "engine/geometry/Tracking.h"

#include <algorithm>
#include <cmath>

namespace {

struct HandleDrag {
    std::string_view action;
    bool Rotation::*edits;
    TrackingTarget target;
    std::array<double, 3> direction;
};

constexpr HandleDrag handleDrags[] = {
    {"dirx", &Rotation::editDir, TrackingTarget::Line, {1, 0, 0}},
    {"diry", &Rotation::editDir, TrackingTarget::Line, {0, 1, 0}},
    {"dirz", &Rotation::editDir, TrackingTarget::Line, {0, 0, 1}},
    {"dirxy", &Rotation::editDir, TrackingTarget::Plane, {0, 0, 1}},
    {"diryz", &Rotation::editDir, TrackingTarget::Plane, {1, 0, 0}},
    {"dirzx", &Rotation::editDir, TrackingTarget::Plane, {0, 1, 0}},
    {"coordx", &Rotation::editCoord, TrackingTarget::Line, {1, 0, 0}},
    {"coordy", &Rotation::editCoord, TrackingTarget::Line, {0, 1, 0}},
    {"coordz", &Rotation::editCoord, TrackingTarget::Line, {0, 0, 1}},
    {"coordxy", &Rotation::editCoord, TrackingTarget::Plane, {0, 0, 1}},
    {"coordyz", &Rotation::editCoord, TrackingTarget::Plane, {1, 0, 0}},
    {"coordzx", &Rotation::editCoord, TrackingTarget::Plane, {0, 1, 0}},
};

/// A vector across the axis, from which the arc starts.
VectorQUICK HandleRadius(const VectorQUICK& axis, double length) {
    constexpr double alongAxisDegrees = 0.3141;
    const VectorQUICK xAxis(1.0, 0.0, 0.0);
    const double fromX = axis.Angle(xAxis);
    const bool alongX = std::min(fromX, 180.0 - fromX) <= alongAxisDegrees;
    VectorQUICK radius(3);
    radius.SetCross(axis, alongX ? VectorQUICK(0.0, 1.0, 0.0) : xAxis);
    radius.Normalize();
    return radius *= length;
}

/// The swept arc with the stroke of its arrowhead, and the rest of the circle in a dimmer colour.
PointList HandlePoints(const Rotation& rotation, const VectorQUICK& radius, const VectorQUICK& offset) {
    constexpr double arcStepDegrees = 3.0;
    constexpr int fewestArcSteps = 5;
    constexpr double mostArcSteps = 100'000;
    constexpr double restStepDegrees = 5.0;
    constexpr double longestStrokeDegrees = 15.0;
    constexpr double shortStrokeDegrees = 5.0;
    constexpr double strokeReach = 1.05;

    PointList points;
    Rotation turner(rotation);
    const auto add = [&](double degrees, double reach, const Rgb& color) {
        turner.SetStartAngle(degrees);
        CoordQUICK position = turner.Turn({radius.x * reach, radius.y * reach, radius.z * reach});
        AddPoint(points, position += offset, color);
    };

    const double swept = rotation.GetAngle();
    const int steps =
        std::max(fewestArcSteps, static_cast<int>(std::min(mostArcSteps, std::abs(swept) / arcStepDegrees)));
    for (int i = 0; i <= steps; ++i) {
        add(swept * i / steps, 1.0, handleGreen);
        if (i != 0)
            add(swept * i / steps, 1.0, handleGreen);
    }
    double stroke = 2.0 * swept / steps;
    if (std::abs(stroke) > longestStrokeDegrees)
        stroke = std::copysign(shortStrokeDegrees, stroke);
    add(swept - stroke, strokeReach, handleGreen);

    if (std::abs(swept) < 360.0) {
        const double rest = std::copysign(360.0, swept) - swept;
        const int restSteps = std::max(1, static_cast<int>(std::abs(rest) / restStepDegrees));
        for (int i = 0; i < restSteps; ++i) {
            add(swept + rest * i / restSteps, 1.0, dimGreen);
            add(swept + rest * (i + 1) / restSteps, 1.0, dimGreen);
        }
    }
    return points;
}

} // namespace

Translation* Rotation::SiblingTranslation() const {
    const auto* owner = dynamic_cast<const Layout*>(parent);
    return owner ? owner->translation : nullptr;
}

/// Carries the centre and the axis to where the user sees them.
Transformation Rotation::WorkingTransformation() const {
    Transformation working(coord.Rows());
    if (const Translation* translation = SiblingTranslation())
        working.Add(*translation);
    SimObject* placed = PlacedObject();
    if (const Transformation* upper = placed ? placed->GetUpperTransformation() : nullptr)
        working.Add(*upper);
    return working;
}

bool Rotation::SetActions(int) {
    SetActionableName("Rotation");
    return true;
}

Action* Rotation::ReceiveAction(const std::string& action, eActionSource source, int key) {
    editCoord = editDir = editAngle = false;
    Action* found = ActionAble::ReceiveAction(action, source, key);
    statusLog_p() << "Rotation .. received action: " << action << "\n";

    Transformation working = WorkingTransformation();
    Coordinates centre(coord.Rows());
    working.Transform(coord, centre);

    if (const HandleDrag* drag = std::ranges::find(handleDrags, action, &HandleDrag::action);
        drag != std::end(handleDrags)) {
        statusLog_p() << "execute " << action << " here...\n";
        const auto [x, y, z] = drag->direction;
        // A plane left over from an earlier action would take precedence over a new line.
        targetPlane.reset();
        SetTrackingTarget(drag->target, centre, Direction(x, y, z));
        this->*drag->edits = true;
        trackingObject = this;
    } else if (action == "angle") {
        statusLog_p() << "execute angle here...\n";
        Direction axis(dir.Rows());
        working.Transform(dir, axis);
        statusLog_p().ClearLog();
        SetTrackingTarget(TrackingTarget::Plane, centre, axis);
        editAngle = true;
        trackingObject = this;
    } else if (action == "rotatex" || action == "rotatey" || action == "rotatez") {
        Direction axis(action == "rotatex", action == "rotatey", action == "rotatez");
        dir.Copy(axis);
        angle = 0.0;
        working.TransformInv(axis);
        statusLog_p().ClearLog();
        SetTrackingTarget(TrackingTarget::Plane, centre, axis);
    } else if (action == "rotateClear") {
        angle = 0.0;
    }

    buildTrans();
    if (SimObject* placed = PlacedObject())
        placed->ApplyTransformation(true);
    return found;
}

/// False when nothing changed.
bool Rotation::DragTo(const Coordinates& picked) {
    // Smaller movements add up until they pass this.
    constexpr double smallestSquaredDegrees = 0.1;
    Transformation working = WorkingTransformation();
    Coordinates centre(coord.Rows());
    working.Transform(coord, centre);

    if (editCoord) {
        statusLog_p() << "Rotation .. change coord\n";
        return working.TransformInv(picked, coord);
    }
    if (editDir) {
        // Without an axis the matrix would shrink the object instead of turning it.
        const Direction towards(picked - centre);
        return towards.GetLength() > 0.0 && working.TransformInv(towards, dir);
    }
    if (!editAngle)
        return false;

    const double degrees = centre.Angle(*trackCurrentPoint, picked);
    if (degrees * degrees <= smallestSquaredDegrees)
        return false;
    Direction axis(dir.Rows());
    working.Transform(dir, axis);
    Coordinates clockwiseAbout(3);
    clockwiseAbout.SetCross(picked - *trackCurrentPoint, picked - centre);
    angle += clockwiseAbout.Dot(axis) > 0.0 ? -degrees : degrees;
    return true;
}

bool Rotation::ReceiveTrackEvent(TrackEvent* event) {
    statusLog_p() << "Rotation::ReceiveMouseTarget() .. SimObjectID = " << simObjectId << "\n";
    std::unique_ptr<Coordinates> picked = PickTrackedPoint(event);
    if (!picked)
        return false;
    if (!trackCurrentPoint)
        trackCurrentPoint = std::make_shared<Coordinates>(*picked);
    if (DragTo(*picked)) {
        buildTrans();
        trackCurrentPoint->Copy(*picked);
        if (SimObject* placed = PlacedObject())
            placed->ApplyTransformation(true);
    }
    trackingPoint = std::move(picked);
    return false;
}

bool Rotation::ReceivePressEvent(TrackEvent* event) {
    trackCurrentPoint.reset();
    return ReceiveTrackEvent(event);
}

bool Rotation::ReceiveReleaseEvent(TrackEvent*) {
    trackCurrentPoint.reset();
    return false;
}

bool Rotation::ToRenderData(ObjectRenderData* record) {
    if (angle == 0.0)
        return false;
    SimObject::ToRenderData(record);
    record->SetType(RenderType::Lines);
    pointThickness = lineThickness = 1.0F;
    filled = false;
    Renderable::ToRenderData(record);

    SimObject* placed = PlacedObject();
    if (const Transformation* upper = placed ? placed->GetUpperTransformation() : nullptr) {
        double radius = 1.0;
        if (auto* element = dynamic_cast<Component*>(placed); element && element->TestType("OpticElement"))
            element->GetParameterValue(PN_SIZ, radius);
        CoordQUICK offset(3);
        if (Translation* translation = SiblingTranslation()) {
            translation->updateDirDist();
            offset.PlusProd(translation->dir, translation->distance);
        }
        PointList points = HandlePoints(*this, HandleRadius(CoordQUICK(dir), radius), offset);
        TransformPoints(points, upper);
        SetRecordPoints(*record, points);
    }
    record->SetMouseSensitive(true);
    record->SetUnderMouse(false);
    return true;
}

bool Rotation::ToRenderData(ObjectRenderList* records) {
    ToRenderData(records->emplace_back(std::make_unique<ObjectRenderData>()).get());
    return SimObject::ToRenderData(records);
}
