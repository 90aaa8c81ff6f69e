#include "engine/geometry/SnapGrid.h"

#include "engine/geometry/Layout.h"

#include <cmath>

namespace {

/// From the lattice value nearest to `low`, up to `high`. A lattice too fine to be seen has no lines.
std::vector<double> LinePositions(double low, double high, double gap) {
    constexpr double mostLines = 20'000;
    // Keeps the line that lies on the upper limit.
    constexpr double rounding = 1e-9;
    const double first = std::round(low / gap);
    const double lines = std::floor(high / gap + rounding) - first + 1.0;
    std::vector<double> positions;
    for (int i = 0; i < lines && lines <= mostLines; ++i)
        positions.push_back((first + i) * gap);
    return positions;
}

} // namespace

SnapGrid::SnapGrid() {
    objTypeStr = "SnapGrid";
    renderWithParent = true;
    hasLayout = true;
}

bool SnapGrid::SetLimits(double xLow, double yLow, double zLow, double xHigh, double yHigh, double zHigh) {
    xMin = xLow;
    yMin = yLow;
    zMin = zLow;
    xMax = xHigh;
    yMax = yHigh;
    zMax = zHigh;
    return true;
}

void SnapGrid::setSizeGap(double newSize, double newGap) {
    size = newSize;
    gap = newGap;
    const double reach = gap > 0.0 ? std::trunc(size / 2.0 / gap) * gap : 0.0;
    SetLimits(-reach, -reach, zMin, reach, reach, zMax);
}

void SnapGrid::Generate(int type, PointList& points) {
    if (type != lineGrid || !(gap > 0.0))
        return;
    const auto add = [&](double x, double y) { adjustPoint(&AddPoint(points, {x, y, 0.0}, dimGreen)); };
    for (const double x : LinePositions(xMin, xMax, gap)) {
        add(x, yMin);
        add(x, yMax);
    }
    for (const double y : LinePositions(yMin, yMax, gap)) {
        add(xMin, y);
        add(xMax, y);
    }
}

void SnapGrid::adjustPoint(Point* point) {
    if (layout)
        layout->globalTransformation.Transform(point->coords);
    point->color.SetValues(dimGreen[0], dimGreen[1], dimGreen[2]);
}

bool SnapGrid::ToRenderData(ObjectRenderData* record) {
    SimObject::ToRenderData(record);
    PointList points;
    Generate(lineGrid, points);
    if (points.empty())
        return false;
    TransformPoints(points, GetUpperTransformation());
    SetRecordLines(*record, points, renderId);
    return true;
}

bool SnapGrid::ToRenderData(ObjectRenderList* records) {
    AppendOwnRecord(*this, *records);
    return SimObject::ToRenderData(records);
}
