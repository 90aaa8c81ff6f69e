#pragma once

#include "engine/geometry/Vec3.h"

#include <array>
#include <vector>

struct ObjectRenderData;

/// What an interface needs of an imported 3-D model.
class SurfaceModel {
public:
    using Object = std::vector<std::array<Vec3, 3>>;

    /// The triangles of each of the model's objects, placed in the scene.
    virtual std::vector<Object> PlacedObjects() = 0;
    virtual bool ToRenderData(ObjectRenderData* record) = 0;

protected:
    ~SurfaceModel() = default;
};
