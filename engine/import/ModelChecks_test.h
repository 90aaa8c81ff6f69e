#pragma once

#include "engine/import/ModelBase.h"

#include <gtest/gtest.h>

#include <cmath>

/// Whether every triangle of the model names points that it holds.
inline testing::AssertionResult CornersExist(const ModelBase& model) {
    for (const auto& object : model.objects)
        for (const auto& [key, made] : object->triangles)
            for (int corner : made.vertex)
                if (!model.points.find(corner))
                    return testing::AssertionFailure() << "triangle " << key << " names point " << corner;
    return testing::AssertionSuccess();
}

/// Whether every point of the model is a finite number.
inline testing::AssertionResult PointsFinite(const ModelBase& model) {
    for (const auto& [key, vertex] : model.points)
        if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y) || !std::isfinite(vertex.z))
            return testing::AssertionFailure()
                   << "point " << key << " is (" << vertex.x << ", " << vertex.y << ", " << vertex.z << ")";
    return testing::AssertionSuccess();
}
