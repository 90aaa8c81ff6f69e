#include "engine/geometry/Direction.h"

#include "engine/geometry/Transformation.h"

Direction::Direction(int rows) : MatrixTemplate(rows, 1, "Direction") {
    normaliseOnChange = true;
}

Direction::Direction(double x, double y) : Direction(2) {
    SetValues(x, y);
}

Direction::Direction(double x, double y, double z) : Direction(3) {
    SetValues(x, y, z);
}

Direction::Direction(double x, double y, double z, double w) : Direction(4) {
    SetValues(x, y, z, w);
}

Direction::Direction(const Direction& source) : Direction(static_cast<const MatrixTemplate&>(source)) {}

Direction::Direction(const MatrixTemplate<double>& source) : MatrixTemplate(source, "Direction") {
    normaliseOnChange = true;
}

Direction::Direction(const VectorQUICK& source) : Direction(source.x, source.y, source.z) {}

bool Direction::ApplyTransformation(bool forward) {
    Transformation* above = GetUpperTransformation();
    return above && (forward ? above->Transform(*this) : above->TransformInv(*this));
}

bool Direction::FromXml(CElement* element) {
    return MatrixTemplate::FromXml(element) && UpdateChanges();
}

bool Direction::SetActions(int) {
    SetActionableName("Direction");
    return true;
}

Action* Direction::ReceiveAction(const std::string& action, eActionSource source, int key) {
    return ActionAble::ReceiveAction(action, source, key);
}
