#include "engine/surfaces/MeshGroup.h"

#include "engine/surfaces/Box.h"

bool MeshGroup::addElement(const MeshElement& element) {
    elements.push_back(element);
    boundsStale = true;
    return true;
}

void MeshGroup::update() {
    Box box;
    for (const MeshElement& element : elements) {
        for (const Vec3& corner : element.Corners())
            box.Add(corner);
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
