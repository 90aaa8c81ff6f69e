#include "engine/geometry/Scale.h"

#include "engine/base/NumberText.h"
#include "engine/geometry/Layout.h"

namespace {

std::string LengthText(double metres) {
    constexpr std::pair<double, const char*> units[] = {{1e-3, " km"}, {1.0, " m"},  {1e3, " mm"},
                                                        {1e6, " um"},  {1e9, " nm"}, {1e12, " pm"}};
    // Rounding may leave a whole unit a hair short.
    constexpr double wholeUnit = 0.99;
    for (const auto& [perMetre, symbol] : units) {
        if (metres * perMetre >= wholeUnit)
            return FormatGeneral(metres * perMetre) + symbol;
    }
    return "<PROFILE_CALC - fail>";
}

/// Ticks stand along the next axis.
VectorQUICK OnBar(int axis, double along, double across) {
    double position[3] = {};
    if (axis >= 0 && axis < 3) {
        position[axis] = along;
        position[(axis + 1) % 3] = across;
    }
    return {position[0], position[1], position[2]};
}

} // namespace

Scale::Scale() {
    objTypeStr = "Scale";
    renderWithParent = true;
    hasLayout = true;
}

void Scale::Generate(int axis, int count, double halfLength, PointList& points, LabelList& labels) {
    const auto place = [this](Point& point) {
        if (layout)
            layout->globalTransformation.Transform(point.coords);
    };
    place(AddPoint(points, OnBar(axis, halfLength, 0.0), dimGreen));
    place(AddPoint(points, OnBar(axis, -halfLength, 0.0), dimGreen));
    if (count <= 0)
        return;

    const double tickLength = halfLength / count;
    for (int tick = -count; tick <= count; ++tick) {
        const double along = tick * halfLength / count;
        place(AddPoint(points, OnBar(axis, along, 0.0), dimGreen));
        place(AddPoint(points, OnBar(axis, along, tickLength), dimGreen));
        if (tick == 1 || tick == 5)
            place(AddLabel(labels, OnBar(axis, along, 1.2 * tickLength), dimGreen, LengthText(along), tickLength / 5));
    }
}

bool Scale::ToRenderData(ObjectRenderData* record) {
    constexpr int decades = 7;
    constexpr int ticksPerSide = 10;
    SimObject::ToRenderData(record);

    PointList points;
    LabelList labels;
    double halfLength = 0.1;
    for (int decade = 0; decade < decades; ++decade, halfLength /= 10.0) {
        for (int axis = 0; axis < 3; ++axis)
            Generate(axis, ticksPerSide, halfLength, points, labels);
    }
    const Transformation* above = GetUpperTransformation();
    TransformPoints(points, above);
    TransformPoints(labels, above);
    SetRecordLines(*record, points, renderId);
    SetRecordLabels(*record, labels);
    return true;
}

bool Scale::ToRenderData(ObjectRenderList* records) {
    AppendOwnRecord(*this, *records);
    return SimObject::ToRenderData(records);
}
