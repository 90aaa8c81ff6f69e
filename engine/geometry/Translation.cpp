#include "engine/geometry/Translation.h"

#include "engine/geometry/Homogeneous.h"
#include "engine/geometry/Layout.h"

namespace {

Coordinates Scaled(const Direction& direction, double length) {
    Coordinates offset(direction.Rows());
    offset.PlusProd(direction, length);
    return offset;
}

} // namespace

Translation::Translation(const Coordinates& offset)
    : Component("Translation"), coord(offset.Rows()), dir(offset.Rows()),
      transMatrix(offset.Rows() + 1, offset.Rows() + 1) {
    renderWithParent = true;
    coord.SetName("coord");
    dir.SetName("dir");
    ReserveChildren(2);
    AddMemberChild(coord);
    AddMemberChild(dir);
    coord.Initialize();
    dir.Initialize();
    Set(offset);
}

Translation::Translation(const Direction& direction, double length) : Translation(Scaled(direction, length)) {
    dir.CopyTr(direction);
    distance = length;
}

Translation::Translation(const Translation& other) : Translation(other.coord) {
    dir.CopyTr(other.dir);
    distance = other.distance;
    speed = other.speed;
    buildTrans();
}

bool Translation::Set(const Coordinates& offset) {
    // The offset is always kept in the raw buffer, which is what drags and saving work on.
    coord.Transformed(false);
    coord.CopyTr(offset);
    return Refresh();
}

bool Translation::Add(const Coordinates& offset) {
    coord += offset;
    return Refresh();
}

bool Translation::Add(const Direction& direction, double length) {
    coord.PlusProd(direction, length);
    return Refresh();
}

bool Translation::Clear() {
    coord.SetZero();
    return Refresh();
}

bool Translation::Refresh() {
    updateDirDist();
    return buildTrans();
}

/// What the offset is multiplied by at the simulation time.
double Translation::Growth() const {
    constexpr double shortestDirectedOffset = 1e-10;
    if (speed == 0.0 || simTime == 0.0)
        return 1.0;
    const double length = coord.GetLength();
    return length < shortestDirectedOffset ? 1.0 : 1.0 + speed * simTime / length;
}

bool Translation::buildTrans() {
    transMatrix.SetIdentity();
    const double growth = Growth();
    const int last = transMatrix.Columns() - 1;
    for (int row = 0; row < std::min(coord.Rows(), last); ++row)
        transMatrix.quickSet(row, last, coord[row] * growth);
    return true;
}

void Translation::updateDirDist() {
    dir.Copy(coord);
    distance = coord.GetLength() * Growth();
}

bool Translation::Transform(const Coordinates& in, Coordinates& out) const {
    const int order = transMatrix.Rows();
    WorkValues product =
        MultiplyHomogeneous(transMatrix.getData(true), order, in.getData(), in.Rows(), HomogeneousKind::Point);
    out.Transformed(false);
    out.Assign(order, 1, product.data());
    return true;
}

bool Translation::QuickSetFromChildren() {
    SimObject::QuickSetFromChildren();
    return Refresh();
}

bool Translation::FromXml(CElement* element) {
    if (!SimObject::FromXml(element) || !LoadPointerFromMap(&coord, "Coordinates") ||
        !LoadPointerFromMap(&dir, "Direction"))
        return false;
    LoadAttributeFromElement(element, A_SP, speed);
    element->setAttributeDisplayEditTextDropBox(A_SP, true, true, false, false);
    if (auto* owner = dynamic_cast<Layout*>(parent))
        owner->checkMoving();
    return QuickSetFromChildren();
}

bool Translation::ToXml(CElement* element, bool) {
    SimObject::ToXml(element, false);
    LoadAttributeToElement(element, A_SP, speed, true, true);
    return true;
}

bool Translation::Print() {
    Logging& log = statusLog_p();
    log << "Translation::Print()...\n";
    const LogIndent indent(log);
    log << "dir..\n";
    dir.Print();
    log << "coord..\n";
    return coord.Print();
}
