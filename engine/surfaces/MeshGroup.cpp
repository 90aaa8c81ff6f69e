#include "engine/surfaces/MeshGroup.h"

#include "engine/surfaces/Box.h"

#include <limits>

bool MeshGroup::addElement(const MeshElement& element) {
    elements.push_back(element);
    boundsStale = true;
    return true;
}

void MeshGroup::update() {
    Box box;
    // The corners as Corners gives them, in its order.
    for (const MeshElement& element : elements) {
        box.Add(element.firstPoint);
        box.Add(element.firstPoint + element.edge1);
        box.Add(element.firstPoint + element.edge2);
    }
    boundCentre = box.Centre();
    boundRadius = Length(box.Extent()) / 2;
    boundsStale = false;
}

bool MeshGroup::MayBeHit(const Vec3& origin, const Vec3& direction, double reach) const {
    const Vec3 toCentre = boundCentre - origin;
    const double distance = Length(toCentre);
    const double radius = boundRadius + boundsPadding * (boundRadius + distance);
    if (radius > distance)
        return true;
    if (reach != noLimit && reach <= distance - radius)
        return false;
    return Dot(direction, toCentre) > 0 && Length(Cross(direction, toCentre)) < radius;
}

bool MeshGroup::distance(double& nearest, const Vec3& origin, const Vec3& direction, DirQUICK* normal, double reach) {
    UpdateIfStale();
    if (!MayBeHit(origin, direction, reach))
        return false;
    const MeshElement* hit = nullptr;
    for (const MeshElement& element : elements) {
        if (double t = 0.0; element.distance(t, origin, direction) && (!hit || t < nearest)) {
            hit = &element;
            nearest = t;
        }
    }
    if (hit && normal)
        *normal = hit->normal.AsDirection();
    return hit != nullptr;
}

void MeshGroup::missDistance(Ray* ray, std::vector<RayFaceMiss>& records, double window) const {
    for (const MeshElement& element : elements)
        element.missDistance(ray, records, window);
}

std::array<double, 2> MeshGroup::VerticalDistances(const Vec3& point) {
    constexpr Vec3 down = {0, 0, -1};
    UpdateIfStale();
    const bool downward = MayBeHit(point, down, noLimit);
    const bool upward = MayBeHit(point, unitZ, noLimit);
    std::array<double, 2> nearest = {noHit, noHit};
    if (!downward && !upward)
        return nearest;
    for (const MeshElement& element : elements) {
        // Downward, each product of the test changes its sign and nothing else, so the crossing lies at minus the
        // upward distance; a line that crosses nothing leaves the NaN, which no comparison takes.
        double t = std::numeric_limits<double>::quiet_NaN();
        element.distance(t, point, unitZ);
        if (downward && -t > meshEpsilon && (nearest[0] == noHit || -t < nearest[0]))
            nearest[0] = -t;
        if (upward && t > meshEpsilon && (nearest[1] == noHit || t < nearest[1]))
            nearest[1] = t;
    }
    return nearest;
}
