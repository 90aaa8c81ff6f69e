#pragma once

#include "engine/geometry/PointList.h"

/// Draws the lattice to which a scene element snaps dragged points.
class SnapGrid : public SimObject {
public:
    /// The only type for which Generate makes points.
    static constexpr int lineGrid = 2;

    SnapGrid();

    /// A grid takes no id.
    bool Initialize() override { return true; }

    bool SetLimits(double xLow, double yLow, double zLow, double xHigh, double yHigh, double zHigh);
    /// Also sets the limits in x and y to as many whole gaps as fit to either side.
    void setSizeGap(double newSize, double newGap);

    /// Appends the lines as pairs of points: those along y first, then those along x.
    void Generate(int type, PointList& points);
    void adjustPoint(Point* point);

    using SimObject::ToRenderData;
    bool ToRenderData(ObjectRenderData* record) override;
    bool ToRenderData(ObjectRenderList* records) override;

    double xMin = 0.0;
    double yMin = 0.0;
    double zMin = 0.0;
    double xMax = 0.0;
    double yMax = 0.0;
    double zMax = 0.0;
    double size = 0.0;
    double gap = 0.0;
};
