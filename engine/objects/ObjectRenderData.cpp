#include "engine/objects/ObjectRenderData.h"

#include "engine/geometry/Point.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr int spaceDimension = 3;
constexpr int rgbDimension = 3;

template <class P>
bool AreDrawable(std::span<P* const> points) {
    return !points.empty() && std::ranges::all_of(points, [](const Point* point) {
        return point->coords.Rows() == spaceDimension && point->color.Rows() == rgbDimension;
    });
}

template <class P>
std::vector<float> Interleave(std::span<P* const> points) {
    std::vector<float> values;
    values.reserve(points.size() * (rgbDimension + spaceDimension));
    for (const Point* point : points) {
        for (int channel = 0; channel < rgbDimension; ++channel)
            values.push_back(static_cast<float>(point->color[channel]));
        for (int axis = 0; axis < spaceDimension; ++axis)
            values.push_back(static_cast<float>(point->coords[axis]));
    }
    return values;
}

std::size_t AsSize(int count) {
    return static_cast<std::size_t>(std::max(count, 0));
}

} // namespace

ObjectRenderData::ObjectRenderData(const ObjectRenderData& other) : RenderGeometry(other) {
    for (const auto& axis : other.axesRenderData)
        axesRenderData.push_back(std::make_unique<ObjectRenderData>(*axis));
    if (other.attachedData)
        attachedData = std::make_unique<ObjectRenderData>(*other.attachedData);
}

void ObjectRenderData::SetScaleSize(double size) {
    scaleSize = size;
    scaled = true;
}

void ObjectRenderData::SetCentre(const Coordinates& point) {
    for (int axis = 0; axis < spaceDimension; ++axis)
        centre[axis] = axis < point.Count() ? point[axis] : 0;
}

void ObjectRenderData::setTexture(const float* texels, int width, int height) {
    textured = true;
    textureData = std::vector<float>(texels, texels + AsSize(width) * AsSize(height) * rgbDimension);
    textureWidth = width;
    textureHeight = height;
}

void ObjectRenderData::SetIndexRenderData(std::vector<unsigned> indices) {
    indexData = std::move(indices);
    indexCount = static_cast<unsigned>(indexData.size());
    indexFill = 0;
}

void ObjectRenderData::SetLabelRenderData(std::vector<float> positions, std::vector<std::string> texts,
                                          std::vector<double> sizes) {
    labelPositions = std::move(positions);
    labelTexts = std::move(texts);
    labelSizes = std::move(sizes);
}

void ObjectRenderData::InitQuickLoadPoints(int count, int coordFloats, int colorFloats, int normalFloats) {
    SetPointCount(count);
    coordDimension = coordFloats;
    colorDimension = colorFloats;
    normalDimension = normalFloats;
    vertexData.assign(AsSize(count) * AsSize(coordFloats + colorFloats + normalFloats), 0.0F);
}

void ObjectRenderData::InitRenderIndices(int count, bool fill) {
    SetIndexRenderData(std::vector<unsigned>(AsSize(count)));
    if (fill)
        std::iota(indexData.begin(), indexData.end(), 0U);
    renderCount = count;
}

bool ObjectRenderData::AddRenderIndex(unsigned vertex) {
    const unsigned vertexCount = pointCount >= 0 ? static_cast<unsigned>(pointCount) : indexCount;
    if (AsSize(indexFill) < indexData.size() && vertex < vertexCount)
        indexData[indexFill++] = vertex;
    return false;
}

void ObjectRenderData::WriteVertex(int vertex, int offset, std::initializer_list<float> values) {
    const std::size_t stride = AsSize(colorDimension + coordDimension + normalDimension);
    const std::size_t start = AsSize(vertex) * stride + AsSize(offset);
    if (vertex >= 0 && start + values.size() <= vertexData.size())
        std::ranges::copy(values, vertexData.data() + start);
}

void ObjectRenderData::QuickSetColor(int vertex, float r, float g, float b) {
    WriteVertex(vertex, 0, {r, g, b});
}

void ObjectRenderData::QuickSetColor(int vertex, float r, float g, float b, float a) {
    WriteVertex(vertex, 0, {r, g, b, a});
}

void ObjectRenderData::QuickSetCoord(int vertex, double x, double y, double z) {
    WriteVertex(
        vertex, colorDimension,
        {static_cast<float>(x - centre[0]), static_cast<float>(y - centre[1]), static_cast<float>(z - centre[2])});
}

void ObjectRenderData::QuickSetNormal(int vertex, float x, float y, float z) {
    WriteVertex(vertex, colorDimension + coordDimension, {x, y, z});
}

void ObjectRenderData::QuickSetAllColors(float r, float g, float b) {
    for (int vertex = 0; vertex < pointCount; ++vertex)
        QuickSetColor(vertex, r, g, b);
}

bool ObjectRenderData::SetPointData(std::span<Point* const> points) {
    if (!AreDrawable(points))
        return false;
    SetPointCount(static_cast<int>(points.size()));
    coordDimension = spaceDimension;
    colorDimension = rgbDimension;
    normalDimension = 0;
    vertexData = Interleave(points);
    InitRenderIndices(pointCount, true);
    return true;
}

bool ObjectRenderData::SetLabelData(std::span<PointLabel* const> labels) {
    if (!AreDrawable(labels))
        return false;
    labelCount = static_cast<int>(labels.size());
    coordDimension = spaceDimension;
    colorDimension = rgbDimension;
    SetLabelRenderData(Interleave(labels), {}, {});
    for (const PointLabel* label : labels) {
        labelTexts.push_back(label->text);
        labelSizes.push_back(label->textSize);
    }
    return true;
}
