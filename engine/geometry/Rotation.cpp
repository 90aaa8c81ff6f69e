#include "engine/geometry/Rotation.h"

#include "engine/geometry/Homogeneous.h"
#include "engine/geometry/Layout.h"

#include <cmath>

namespace {

/// Into -180..180; both ends stay as they are.
double WithinHalfTurn(double degrees) {
    const double rest = std::fmod(degrees, 360.0);
    if (rest > 180.0)
        return rest - 360.0;
    return rest < -180.0 ? rest + 360.0 : rest;
}

} // namespace

Rotation::Rotation(const Coordinates& centre, const Direction& axis, double startDegrees)
    : coord(centre.Rows()), dir(axis.Rows()), angle(startDegrees), transMatrix(centre.Rows() + 1, centre.Rows() + 1) {
    objTypeStr = "Rotation";
    renderWithParent = true;
    coord.CopyTr(centre);
    dir.CopyTr(axis);
    coord.SetName("coord");
    dir.SetName("dir");
    AddMemberChild(coord);
    AddMemberChild(dir);
    coord.Initialize();
    dir.Initialize();
    buildTrans();
}

Rotation::Rotation(const Rotation& other) : Rotation(other.coord, other.dir, other.angle) {
    angleSpeed = other.angleSpeed;
    buildTrans();
}

bool Rotation::buildTrans() {
    const double radians = DegreesToRadians(WithinHalfTurn(angle + angleSpeed * simTime));
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    const double rest = 1.0 - cosine;
    const double x = dir[0];
    const double y = dir[1];
    const double z = dir[2];
    // Rodrigues' formula
    const double turn[3][3] = {{cosine + x * x * rest, x * y * rest - z * sine, x * z * rest + y * sine},
                               {y * x * rest + z * sine, cosine + y * y * rest, y * z * rest - x * sine},
                               {z * x * rest - y * sine, z * y * rest + x * sine, cosine + z * z * rest}};

    transMatrix.SetIdentity();
    const int last = transMatrix.Columns() - 1;
    const int rows = std::min({3, last, coord.Rows()});
    for (int row = 0; row < rows; ++row) {
        double turnedCentre = 0.0;
        for (int column = 0; column < rows; ++column) {
            transMatrix.quickSet(row, column, turn[row][column]);
            turnedCentre += turn[row][column] * coord[column];
        }
        transMatrix.quickSet(row, last, coord[row] - turnedCentre);
    }
    return true;
}

bool Rotation::SetStartAngle(double degrees) {
    angle = degrees;
    return buildTrans();
}

bool Rotation::Transform(const Coordinates& in, Coordinates& out) const {
    const int order = transMatrix.Rows();
    WorkValues product =
        MultiplyHomogeneous(transMatrix.getData(true), order, in.getData(), in.Rows(), HomogeneousKind::Point);
    out.Transformed(false);
    out.Assign(std::min(in.Rows(), order), 1, product.data());
    return true;
}

VectorQUICK Rotation::Turn(const VectorQUICK& point) const {
    const double values[] = {point.x, point.y, point.z};
    WorkValues product =
        MultiplyHomogeneous(transMatrix.getData(true), transMatrix.Rows(), values, 3, HomogeneousKind::Point);
    return {product[0], product[1], product[2]};
}

bool Rotation::FromXml(CElement* element) {
    if (!SimObject::FromXml(element))
        return false;
    LoadPointerFromMap(&coord, "Coordinates");
    LoadPointerFromMap(&dir, "Direction");
    LoadAttributeFromElement(element, A_ANG, angle);
    LoadAttributeFromElement(element, A_ANGSP, angleSpeed);
    for (const eAttrNameId id : {A_ANG, A_ANGSP})
        element->setAttributeDisplayEditTextDropBox(id, true, true, false, false);
    if (auto* owner = dynamic_cast<Layout*>(parent)) {
        owner->checkMoving();
        owner->buildTransformations();
    }
    return true;
}

bool Rotation::ToXml(CElement* element, bool) {
    SimObject::ToXml(element, false);
    LoadAttributeToElement(element, A_ANG, angle, true, true);
    LoadAttributeToElement(element, A_ANGSP, angleSpeed, true, true);
    return true;
}

bool Rotation::print() {
    statusLog_p() << "coord:\n";
    coord.Print();
    statusLog_p() << "dir:\n";
    dir.Print();
    statusLog_p() << "angle = " << angle << "\ntrans matrix:\n";
    return transMatrix.Print();
}
