#include "engine/surfaces/Volume.h"

#include "engine/geometry/Direction.h"
#include "engine/surfaces/Interface.h"

namespace {

/// Metres. Crossings closer together than this are one: two faces that share an edge, or the two copies of a wall.
constexpr double sameCrossing = 1e-7;
constexpr int maxCrossingsPerInterface = 10000;

Vec3 ValueOr(const MatrixTemplate<double>* vector, const Vec3& fallback) {
    return vector ? Vec3(*vector) : fallback;
}

/// How far a point lies beyond a box, from how far it lies beyond each of its three pairs of faces.
double BeyondBox(double beyondEnds, double beyond2, double beyond3) {
    if (beyondEnds > 0)
        return beyondEnds;
    if (beyond2 < 0 && beyond3 < 0)
        return std::max(beyond2, beyond3);
    if (beyond2 > 0 && beyond3 > 0)
        return std::min(beyond2, beyond3);
    return beyond2 > 0 ? beyond2 : beyond3;
}

bool IsSphere(Interface& interface) {
    return interface.Settings().type == PV_TYPE_CLOSED_SURFACE &&
           interface.TestParameterValue(PN_SURFSHAP, PV_SURFACE_SPHERICAL);
}

} // namespace

bool Volume::GetNormal(const Vec3& point, DirQUICK& normal) {
    const auto nearest = std::ranges::min_element(
        interfaces, {}, [&](Interface* interface) { return std::abs(interface->TestHitDistance(point)); });
    return nearest != interfaces.end() && (*nearest)->GetNormal(point, normal);
}

double Volume::DistanceOutside(const Vec3& point) {
    if (interfaces.size() == 1 && interfaces.front()->Settings().type == PV_TYPE_CLOSED_SURFACE)
        return IsSphere(*interfaces.front()) ? interfaces.front()->TestHitDistance(point) : DistanceByCrossings(point);

    const Vec3 offset = point - ValueOr(centre, {});
    const Vec3 lengthAxis = ValueOr(axis1, unitZ);
    const double along1 = std::abs(Dot(lengthAxis, offset));
    const double along2 = std::abs(Dot(ValueOr(axis2, unitX), offset));
    const double along3 = std::abs(Dot(ValueOr(axis3, unitY), offset));
    switch (GetParameterValueOr(PN_OBJSHAP, PV_NONE)) {
    case PV_OBJECT_CYLINDER: {
        const double halfSize = ratio1 * size / 2;
        return (along1 > halfSize ? along1 : Length(PerpendicularPart(offset, lengthAxis))) - halfSize;
    }
    case PV_OBJECT_BLOCK:
        return BeyondBox(along1 - ratio1 * size / 2, along2 - ratio2 * size / 2, along3 - ratio3 * size / 2);
    case PV_OBJECT_SEGMENT_BLOCK:
        return BeyondBox(along1 - height / 2, along2 - (size + width) / 2, along3 - width / 2);
    default:
        return interfaces.empty() ? 0.0 : DistanceByCrossings(point);
    }
}

/// A line from the point crosses the boundary an odd number of times exactly when the point is inside.
double Volume::DistanceByCrossings(const Vec3& point) {
    std::vector<double> crossings;
    for (Interface* interface : interfaces) {
        double travelled = 0.0;
        for (int count = 0; count < maxCrossingsPerInterface; ++count) {
            const double t = interface->TestHitDistance(point + travelled * unitX, unitX);
            if (t <= 0)
                break;
            crossings.push_back(travelled + t);
            travelled += t + sameCrossing;
        }
    }
    if (crossings.empty())
        return 1.0;
    std::ranges::sort(crossings);
    bool inside = true;
    for (std::size_t i = 1; i < crossings.size(); ++i) {
        if (crossings[i] - crossings[i - 1] >= sameCrossing)
            inside = !inside;
    }
    return inside ? -crossings.front() : crossings.front();
}

bool Volume::UpdateSize() {
    size = GetParameterValueOr(PN_SIZ, -1.0);
    width = GetParameterValueOr(PN_WID, -1.0);
    height = GetParameterValueOr(PN_HEIGHT, -1.0);
    ratio1 = GetParameterValueOr(PN_SHAPRATIO1, 1.0);
    ratio2 = GetParameterValueOr(PN_SHAPRATIO2, 1.0);
    ratio3 = GetParameterValueOr(PN_SHAPRATIO3, 1.0);
    for (const Interface* interface : interfaces) {
        if (const double own = interface->GetParameterValueOr(PN_SIZ, -1.0); own > 0)
            size = std::max(size, own);
    }
    return true;
}

void Volume::ChildrenRemoved() {
    Component::ChildrenRemoved();
    ForgetRemoved(centre);
    ForgetRemoved(axis1);
    ForgetRemoved(axis2);
    ForgetRemoved(axis3);
}

bool Volume::UpdateCentre() {
    if (!centre)
        centre = CreateChild<Coordinates>(3);
    centre->SetZero();
    centre->ApplyTransformation(true);
    return true;
}
