#pragma once

#include "engine/geometry/Vec3.h"

#include <gtest/gtest.h>

inline testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, double tolerance = 1e-9) {
    if (Length(actual - expected) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "is (" << actual.x << ", " << actual.y << ", " << actual.z << "), not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}
