#include "engine/geometry/PointList.h"

#include "engine/geometry/Transformation.h"

namespace {

template <class Vertex>
Vertex& Append(std::vector<std::unique_ptr<Vertex>>& list, const VectorQUICK& position, const Rgb& color) {
    Vertex& vertex = *list.emplace_back(std::make_unique<Vertex>(3));
    vertex.coords.SetValues(position.x, position.y, position.z);
    vertex.color.SetValues(color[0], color[1], color[2]);
    return vertex;
}

template <class Vertex>
void TransformAll(std::vector<std::unique_ptr<Vertex>>& list, const Transformation* transformation) {
    if (!transformation)
        return;
    for (const auto& vertex : list)
        transformation->Transform(vertex->coords);
}

template <class Vertex>
std::vector<Vertex*> Observe(const std::vector<std::unique_ptr<Vertex>>& list) {
    std::vector<Vertex*> observed;
    observed.reserve(list.size());
    for (const auto& vertex : list)
        observed.push_back(vertex.get());
    return observed;
}

} // namespace

Point& AddPoint(PointList& points, const VectorQUICK& position, const Rgb& color) {
    return Append(points, position, color);
}

PointLabel& AddLabel(LabelList& labels, const VectorQUICK& position, const Rgb& color, std::string text, double size) {
    PointLabel& label = Append(labels, position, color);
    label.text = std::move(text);
    label.textSize = size;
    return label;
}

void TransformPoints(PointList& points, const Transformation* transformation) {
    TransformAll(points, transformation);
}

void TransformPoints(LabelList& labels, const Transformation* transformation) {
    TransformAll(labels, transformation);
}

void SetRecordPoints(ObjectRenderData& record, const PointList& points) {
    record.SetPointData(Observe(points));
}

void SetRecordLabels(ObjectRenderData& record, const LabelList& labels) {
    record.SetLabelData(Observe(labels));
}

void SetRecordLines(ObjectRenderData& record, const PointList& points, int renderId) {
    record.SetType(RenderType::Lines);
    SetRecordPoints(record, points);
    record.SetSimRenderID(renderId);
    record.SetFilled(false);
    record.SetMouseSensitive(true);
    record.SetUnderMouse(false);
}

void AppendOwnRecord(SimObject& object, ObjectRenderList& records) {
    auto record = std::make_unique<ObjectRenderData>();
    if (object.ToRenderData(record.get()))
        records.push_back(std::move(record));
}
