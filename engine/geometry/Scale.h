#pragma once

#include "engine/geometry/PointList.h"

/// Measuring bars along the three axes of its parent, at seven decades from 10 cm down.
class Scale : public SimObject {
public:
    Scale();

    /// A scale takes no id.
    bool Initialize() override { return true; }

    /// Appends one bar, with `count` ticks to either side. Axis 0 is x, 1 is y and 2 is z.
    void Generate(int axis, int count, double halfLength, PointList& points, LabelList& labels);

    using SimObject::ToRenderData;
    bool ToRenderData(ObjectRenderData* record) override;
    bool ToRenderData(ObjectRenderList* records) override;
};
