#include "engine/geometry/Coordinates.h"

#include "engine/geometry/Tracking.h"
#include "engine/geometry/Transformation.h"

Coordinates::Coordinates(int rows) : MatrixTemplate(rows, 1, "Coordinates") {}

Coordinates::Coordinates(double x, double y) : Coordinates(2) {
    SetValues(x, y);
}

Coordinates::Coordinates(double x, double y, double z) : Coordinates(3) {
    SetValues(x, y, z);
}

Coordinates::Coordinates(double x, double y, double z, double w) : Coordinates(4) {
    SetValues(x, y, z, w);
}

Coordinates::Coordinates(const Coordinates& source) : Coordinates(static_cast<const MatrixTemplate&>(source)) {}

Coordinates::Coordinates(const MatrixTemplate<double>& source) : MatrixTemplate(source, "Coordinates") {}

Coordinates::Coordinates(const VectorQUICK& source) : Coordinates(source.x, source.y, source.z) {}

bool Coordinates::ApplyTransformation(bool forward) {
    Transformation* above = GetUpperTransformation();
    return above && (forward ? above->Transform(*this) : above->TransformInv(*this));
}

bool Coordinates::SetActions(int) {
    SetActionableName("Coordinates");
    return true;
}

Action* Coordinates::ReceiveAction(const std::string& action, eActionSource source, int key) {
    Action* found = ActionAble::ReceiveAction(action, source, key);
    if (action == "movex")
        SetTrackingTarget(TrackingTarget::Line, *this, Direction(1.0, 0.0, 0.0));
    else if (action == "movey")
        SetTrackingTarget(TrackingTarget::Line, *this, Direction(0.0, 1.0, 0.0));
    else if (action == "movexy")
        SetTrackingTarget(TrackingTarget::Plane, *this, Direction(0.0, 0.0, 1.0));
    else if (action == "scale")
        SetTrackingTarget(TrackingTarget::Line, *this, Direction(*this));
    else
        return found;
    trackingObject = this;
    return found;
}

bool Coordinates::ReceiveTrackEvent(TrackEvent* event) {
    std::unique_ptr<Coordinates> picked = PickTrackedPoint(event);
    if (!picked)
        return false;
    Copy(*picked);
    ApplyTransformation(false);
    trackingPoint = std::make_shared<Coordinates>(*picked);
    trackCurrentPoint = std::move(picked);
    if (parent && parent->GetParent())
        parent->GetParent()->ApplyTransformation(true);
    return false;
}
