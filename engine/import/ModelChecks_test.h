#pragma once

#include "engine/import/ModelBase.h"

#include <gtest/gtest.h>

/// Whether every triangle of the model names points that it holds.
inline testing::AssertionResult CornersExist(const ModelBase& model) {
    for (const auto& object : model.objects)
        for (const auto& [key, made] : object->triangles)
            for (int corner : made.vertex)
                if (!model.points.find(corner))
                    return testing::AssertionFailure() << "triangle " << key << " names point " << corner;
    return testing::AssertionSuccess();
}
