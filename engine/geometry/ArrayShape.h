#pragma once

#include "engine/geometry/VectorQUICK.h"
#include "engine/parameters/ParamValue.h"

#include <optional>
#include <vector>

// The arithmetic behind Array, free of objects and parameters.

/// One triangle over a list of positions.
struct triLink {
    triLink(int a, int b, int c) : vertexA(a), vertexB(b), vertexC(c) {}
    bool operator==(const triLink&) const = default;

    int vertexA;
    int vertexB;
    int vertexC;
};

struct ArrayShape {
    /// PV_SOURCE_POINT spreads directions about +z; PV_SOURCE_PLANE spreads points over z = 0.
    eParamValue type{};
    eParamValue shape{};
    /// Below 1, the rings and caps of the point type are spaced by the ray gap instead.
    int count = 1;
    int armCount = 5;
    /// The full opening angle.
    double angleDegrees = 0.0;
    double rayGapRadians = 0.0;
    double size = 0.0;
};

struct ArrayPositions {
    std::vector<VectorQUICK> positions;
    std::vector<triLink> triangles;
    /// One per triangle, when they were asked for.
    std::vector<double> weights;
    /// Whether this shape is turned onto the array's axis.
    bool followsAxis = false;
};

/// Bounds the memory that a tiny ray gap can claim.
constexpr int maxArrayPositions = 4'000'000;

/// The positions and triangles, not yet turned and without weights; nothing when there would be too many.
std::optional<ArrayPositions> GenerateArrayPositions(const ArrayShape& shape);

/// How many copies of its children a scene element with this array builds.
int ArrayMemberCount(const ArrayShape& shape);

/// Where member `number` sits relative to its element; nothing when the shape has no place for it.
std::optional<VectorQUICK> ArrayMemberOffset(const ArrayShape& shape, int number);
