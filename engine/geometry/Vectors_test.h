#pragma once

#include "engine/geometry/MatrixTemplate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Values = std::vector<double>;

inline Values ValuesOf(const VectorQUICK& vector) {
    return {vector.x, vector.y, vector.z};
}

inline Values ValuesOf(const MatrixTemplate<double>& matrix) {
    return {matrix.getData(), matrix.getData() + matrix.Count()};
}

inline Values ValuesOf(const Values& values) {
    return values;
}

template <class Vector>
testing::AssertionResult Holds(const Vector& vector, const Values& expected, double tolerance = 1e-12) {
    const Values actual = ValuesOf(vector);
    if (std::ranges::equal(actual, expected, [=](double a, double b) { return std::abs(a - b) <= tolerance; }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << testing::PrintToString(actual) << " is not "
                                       << testing::PrintToString(expected);
}

/// The coordinates of one vertex of a record.
inline Values VertexOf(const ObjectRenderData& record, int vertex) {
    const int stride = record.colorDimension + record.coordDimension + record.normalDimension;
    const auto first = record.vertexData.begin() + vertex * stride + record.colorDimension;
    return {first, first + 3};
}

/// Anything that has a place in a scene.
class PlacedObject : public Component {
public:
    PlacedObject() { hasLayout = true; }
};
