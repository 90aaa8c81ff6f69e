#pragma once

#include "engine/geometry/Point.h"

#include <array>
#include <memory>
#include <vector>

class Transformation;

// The vertices and labels that a drawing routine gathers for a render record.

using Rgb = std::array<double, 3>;
using PointList = std::vector<std::unique_ptr<Point>>;
using LabelList = std::vector<std::unique_ptr<PointLabel>>;

/// The colours of the editing handles, and of the rulers and grids behind them.
constexpr Rgb handleGreen = {0.0, 1.0, 0.0};
constexpr Rgb dimGreen = {0.0, 0.3, 0.0};

Point& AddPoint(PointList& points, const VectorQUICK& position, const Rgb& color);
PointLabel& AddLabel(LabelList& labels, const VectorQUICK& position, const Rgb& color, std::string text, double size);

/// Carries each position from its raw values; a null transformation leaves them.
void TransformPoints(PointList& points, const Transformation* transformation);
void TransformPoints(LabelList& labels, const Transformation* transformation);

void SetRecordPoints(ObjectRenderData& record, const PointList& points);
void SetRecordLabels(ObjectRenderData& record, const LabelList& labels);
/// Makes the record a pickable drawing of segments, each a pair of the points.
void SetRecordLines(ObjectRenderData& record, const PointList& points, int renderId);

/// Appends the object's own record, when it draws one.
void AppendOwnRecord(SimObject& object, ObjectRenderList& records);
