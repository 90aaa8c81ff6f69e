#include "engine/render/RecordChecks.h"

#include <algorithm>

namespace {

constexpr int labelFloats = 6; // red, green, blue, x, y, z
constexpr int texturedCorners = 4;
constexpr int cornerFloats = 3;

bool HasArrayShape(const RenderGeometry& record) {
    const auto oneOf = [](int value, int low, int high) { return value == 0 || (value >= low && value <= high); };
    return oneOf(record.coordDimension, 2, 4) && oneOf(record.colorDimension, 3, 4) &&
           (record.normalDimension == 0 || record.normalDimension == 3);
}

std::size_t VerticesHeld(const RenderGeometry& record, int stride) {
    return stride > 0 ? record.vertexData.size() / static_cast<std::size_t>(stride) : 0;
}

bool LabelsFit(const RenderGeometry& record) {
    if (record.labelCount <= 0)
        return true;
    const auto count = static_cast<std::size_t>(record.labelCount);
    const int stride = record.coordDimension + record.colorDimension;
    return stride >= labelFloats && record.labelTexts.size() >= count && record.labelSizes.size() >= count &&
           record.labelPositions.size() >= (count - 1) * static_cast<std::size_t>(stride) + labelFloats;
}

bool TextureFits(const RenderGeometry& record) {
    const int stride = CornerStride(record);
    return stride >= cornerFloats && VerticesHeld(record, stride) >= texturedCorners && record.textureWidth > 0 &&
           record.textureHeight > 0 &&
           record.textureData.size() >=
               static_cast<std::size_t>(record.textureWidth) * static_cast<std::size_t>(record.textureHeight) * 3;
}

} // namespace

int VertexStride(const RenderGeometry& record) {
    return record.coordDimension + record.colorDimension + record.normalDimension;
}

int CornerStride(const RenderGeometry& record) {
    return record.coordDimension + record.colorDimension;
}

bool FitsItsArrays(const RenderGeometry& record) {
    if (!LabelsFit(record))
        return false;
    if (record.textured)
        return TextureFits(record);
    if (!HasArrayShape(record))
        return false;
    const std::size_t held = VerticesHeld(record, VertexStride(record));
    const std::size_t points = static_cast<std::size_t>(std::max(record.pointCount, 0));
    if (points > held || record.renderCount > record.pointCount)
        return false;
    if (record.indexCount > record.indexData.size())
        return false;
    return std::all_of(record.indexData.begin(), record.indexData.begin() + record.indexCount,
                       [points](unsigned index) { return index < points; });
}
