// The geometry step of the map reader: every building way becomes a prism on the globe, with walls from its ground
// points to its roof points and a roof cut into ears.

#include "engine/import/OSMCode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <numbers>
#include <optional>
#include <vector>

namespace {

using Vector = std::array<double, 3>;

/// Corners closer than this are one corner; the ring's repeated first corner is thus never part of an ear.
constexpr double samePointM = 1e-7;
constexpr double preferredDegrees = 90.0;

Vector Minus(const point& a, const point& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vector Cross(const Vector& a, const Vector& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double Dot(const Vector& a, const Vector& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double Length(const Vector& a) {
    return std::sqrt(Dot(a, a));
}

Vector Unit(const Vector& a) {
    return UnitOrZero(a[0], a[1], a[2]);
}

/// Whether m lies inside the triangle a, b, c: the three normals of the triangles it makes with the sides agree.
bool Inside(const point& m, const point& a, const point& b, const point& c) {
    const Vector n1 = Unit(Cross(Minus(a, m), Minus(b, m)));
    const Vector n2 = Unit(Cross(Minus(b, m), Minus(c, m)));
    const Vector n3 = Unit(Cross(Minus(c, m), Minus(a, m)));
    return Dot(n1, n2) > 0 && Dot(n1, n3) > 0 && Dot(n3, n2) > 0;
}

struct Ear {
    std::size_t i = 0, j = 0, k = 0;
};

/// The convex corner, seen from above, whose angle is nearest a right angle and whose triangle holds no other corner.
/// `step` is -1 or +1: the corner j follows i, and k follows j, that way round.
std::optional<Ear> ChooseEar(const std::vector<const point*>& ring, int step, const Vector& up) {
    const std::size_t m = ring.size();
    const auto wrap = [m](std::size_t at, int by) {
        return by > 0 ? (at + 1 == m ? 0 : at + 1) : (at == 0 ? m - 1 : at - 1);
    };
    std::optional<Ear> best;
    double bestDegrees = 180.0;
    for (std::size_t i = 0; i < m; ++i) {
        const std::size_t j = wrap(i, step), k = wrap(j, step);
        const point &a = *ring[i], &b = *ring[j], &c = *ring[k];
        if (Length(Minus(a, b)) < samePointM || Length(Minus(b, c)) < samePointM || Length(Minus(c, a)) < samePointM)
            continue;
        const Vector toA = Minus(a, b), toC = Minus(c, b);
        if (!(Dot(up, Unit(Cross(toA, toC))) > 0))
            continue;
        const double cosine = std::clamp(Dot(toA, toC) / (Length(toA) * Length(toC)), -1.0, 1.0);
        const double degrees = std::acos(cosine) * 180.0 / std::numbers::pi;
        if (best &&
            !(std::abs(std::abs(degrees) - preferredDegrees) < std::abs(std::abs(bestDegrees) - preferredDegrees)))
            continue;
        // Only a corner that would be the best is tested for others inside it, which gives the same ears.
        bool holdsCorner = false;
        for (std::size_t other = 0; other < m && !holdsCorner; ++other)
            holdsCorner = other != i && other != j && other != k && Inside(*ring[other], a, b, c);
        if (holdsCorner)
            continue;
        best = Ear{i, j, k};
        bestDegrees = degrees;
    }
    return best;
}

/// Whether two sides of the closed ring (each corner once, then the first again) cross, seen from above: the corners
/// are laid on the plane across the vertical at their middle. Sides that only touch do not count.
bool CrossesItself(const std::vector<const point*>& ring) {
    const std::size_t sides = ring.size() < 2 ? 0 : ring.size() - 1;
    if (sides < 4)
        return false;
    Vector middle = {};
    for (std::size_t k = 0; k < sides; ++k)
        middle = {middle[0] + ring[k]->x / double(sides), middle[1] + ring[k]->y / double(sides),
                  middle[2] + ring[k]->z / double(sides)};
    const Vector up = UnitOrZero(middle[0], middle[1], middle[2]);
    // Any direction across the vertical, and the one across both.
    const Vector other = std::abs(up[0]) < 0.9 ? Vector{1, 0, 0} : Vector{0, 1, 0};
    const Vector east = Unit(Cross(other, up)), north = Cross(up, east);
    std::vector<std::array<double, 2>> flat;
    for (const point* corner : ring) {
        const Vector offset = {corner->x - middle[0], corner->y - middle[1], corner->z - middle[2]};
        flat.push_back({Dot(offset, east), Dot(offset, north)});
    }
    const auto turn = [](const std::array<double, 2>& a, const std::array<double, 2>& b,
                         const std::array<double, 2>& c) {
        return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
    };
    for (std::size_t i = 0; i < sides; ++i) {
        for (std::size_t j = i + 2; j < sides; ++j) {
            if (i == 0 && j == sides - 1)
                continue; // neighbours through the ring's closing corner
            const auto &a = flat[i], &b = flat[i + 1], &c = flat[j], &d = flat[j + 1];
            if (turn(a, b, c) * turn(a, b, d) < 0 && turn(c, d, a) * turn(c, d, b) < 0)
                return true;
        }
    }
    return false;
}

} // namespace

void OSMCode::BuildBuildings(const KeyedTable<OSMWay>& ways) {
    modelObject* current = &AddObject();
    int triangleKey = 0, normalKey = 0;
    int crossing = 0;
    for (const auto& [wayKey, way] : ways) {
        if (!(way.heightM > 0))
            continue;
        std::vector<const point*> outline;
        for (int key : way.nodes)
            outline.push_back(points.find(key));
        if (CrossesItself(outline)) {
            ++crossing;
            continue;
        }
        // A part whose bottom is not below its top has no walls.
        if (way.minHeightM < way.heightM && !way.nodes.empty()) {
            const int base = points.empty() ? 0 : points.lastKey() + 1;
            const std::size_t n = way.nodes.size();
            std::vector<int> roof(n);
            for (std::size_t k = 0; k < n; ++k) {
                const point ground = *points.find(way.nodes[k]);
                const Vector vertical = UnitOrZero(ground.x, ground.y, ground.z);
                const double rise = way.heightM - way.minHeightM;
                roof[k] = base + int(k);
                points[roof[k]].set_xyz(ground.x + rise * vertical[0], ground.y + rise * vertical[1],
                                        ground.z + rise * vertical[2]);
            }
            for (std::size_t k = 1; k < n; ++k) {
                AddFacetedTriangle(*current, triangleKey++, normalKey++, way.nodes[k], way.nodes[k - 1], roof[k - 1]);
                AddFacetedTriangle(*current, triangleKey++, normalKey++, way.nodes[k], roof[k - 1], roof[k]);
            }
            BuildRoof(roof, triangleKey, normalKey, *current);
        }
        current = &AddObject();
    }
    if (crossing > 0)
        std::cout << "Skipped " << crossing << (crossing == 1 ? " building of " : " buildings of ") << fileName
                  << " whose outline crosses itself\n";
}

void OSMCode::BuildRoof(const std::vector<int>& ring, int& triangleKey, int& normalKey, modelObject& object) {
    // The local vertical at the centre of the outline's box.
    Vector low = {}, high = {};
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const point& corner = *points.find(ring[k]);
        const Vector at = {corner.x, corner.y, corner.z};
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = k == 0 ? at[axis] : std::min(low[axis], at[axis]);
            high[axis] = k == 0 ? at[axis] : std::max(high[axis], at[axis]);
        }
    }
    Vector up = {(low[0] + high[0]) / 2, (low[1] + high[1]) / 2, (low[2] + high[2]) / 2};
    const double length = Length(up);
    for (double& component : up)
        if (std::abs(component) >= samePointM && length > 0)
            component /= length;

    // Turning against the outline's own sense about the vertical keeps the convex corners on the right side.
    std::vector<const point*> corners;
    for (int key : ring)
        corners.push_back(points.find(key));
    Vector area = {};
    for (std::size_t k = 1; k + 1 < corners.size(); ++k) {
        const Vector side = Cross(Minus(*corners[k], *corners[0]), Minus(*corners[k + 1], *corners[0]));
        for (int axis = 0; axis < 3; ++axis)
            area[axis] += side[axis];
    }
    const int step = Dot(area, up) > 0 ? -1 : +1;

    std::vector<int> remaining = ring;
    while (remaining.size() > 3) {
        const std::optional<Ear> ear = ChooseEar(corners, step, up);
        if (!ear)
            break;
        AddFacetedTriangle(object, triangleKey++, normalKey++, remaining[ear->i], remaining[ear->j], remaining[ear->k]);
        remaining.erase(remaining.begin() + std::ptrdiff_t(ear->j));
        corners.erase(corners.begin() + std::ptrdiff_t(ear->j));
    }
}
