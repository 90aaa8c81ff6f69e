#pragma once

#include "engine/objects/ObjectMemory.h"
#include "engine/surfaces/MeshElement.h"

#include <span>

/// Triangles within one bounding sphere. Once the bounds are up to date, the tests change nothing.
class MeshGroup {
public:
    bool addElement(const MeshElement& element);
    /// The triangle that addElement would copy, made in place.
    MeshElement& Emplace(int owner, const Vec3& point1, const Vec3& point2, const Vec3& point3) {
        boundsStale = true;
        return elements.emplace_back(owner, point1, point2, point3);
    }
    /// Room for this many more triangles, for a maker that knows how many it is about to add.
    void Reserve(std::size_t more) { elements.reserve(elements.size() + more); }
    int count() const { return static_cast<int>(elements.size()); }
    std::span<const MeshElement> Elements() const { return elements; }
    /// Recomputes the bounds; the tests do so when a triangle has been added.
    void update();
    void UpdateIfStale() {
        if (boundsStale)
            update();
    }

    /// The nearest hit; of equal ones the earlier triangle's, with its own normal. A group wholly beyond `reach` is
    /// skipped, but a hit beyond it is not. False writes nothing.
    bool distance(double& nearest, const Vec3& origin, const Vec3& direction, DirQUICK* normal, double reach);
    void missDistance(Ray* ray, std::vector<RayFaceMiss>& records, double window) const;
    /// What distance gives, without reach, straight down and straight up from the point; noHit where it finds none.
    /// Along one line the two directions cross each triangle at the same point, so one test serves both.
    std::array<double, 2> VerticalDistances(const Vec3& point);

    Vec3 boundCentre;
    double boundRadius = -1.0;

private:
    bool MayBeHit(const Vec3& origin, const Vec3& direction, double reach) const;

    /// A wall's few triangles come from the scene's small blocks: its mesh is made as the first ray asks, one wall
    /// after another on one thread, where the heap took longer for the room than the triangles took to work out.
    ObjectMemory::Vector<MeshElement> elements;
    bool boundsStale = true;
};
