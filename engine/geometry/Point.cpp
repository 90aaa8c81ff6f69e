#include "engine/geometry/Point.h"

Point::Point(int dimension) : coords(dimension) {
    objTypeStr = "Point";
    hasLayout = true;
}

Point::Point(const Point& other) : Component(), coords(other.coords), color(other.color) {
    objTypeStr = "Point";
}

void Point::Copy(const Point& other) {
    coords.Copy(other.coords);
    color.Copy(other.color);
    hasLayout = other.hasLayout;
    objTypeStr = "Point";
}

bool Point::Initialize() {
    SimObject::Initialize();
    AddMemberChild(coords);
    return coords.Initialize();
}

bool Point::FromXml(CElement* element) {
    if (!Component::FromXml(element))
        return false;
    if (CElement* position = TakeFiledElement("Coordinates")) {
        AddMemberChild(coords);
        coords.FromXml(position);
    }
    return color.SetValues(1.0, 1.0, 1.0);
}

bool Point::SetActions(int) {
    SetActionableName("Point");
    return true;
}

bool Point::Print() {
    Logging& log = statusLog_p();
    log << "Point::Print()\n";
    const LogIndent indent(log);
    log << "coords... ";
    coords.Print();
    log << "color...  ";
    return color.Print();
}

PointLabel::PointLabel(int dimension) : Point(dimension) {
    objTypeStr = "PointLabel";
}

PointLabel::PointLabel(const PointLabel& other) : Point(other), text(other.text), textSize(other.textSize) {
    objTypeStr = "PointLabel";
}

void PointLabel::Copy(const PointLabel& other) {
    Point::Copy(other);
    text = other.text;
    textSize = other.textSize;
    objTypeStr = "PointLabel";
}
