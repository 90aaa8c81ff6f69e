#pragma once

#include "engine/objects/RenderData.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

class Coordinates;
class Point;
class PointLabel;
struct ObjectRenderData;

using ObjectRenderList = std::vector<std::unique_ptr<ObjectRenderData>>;

enum class RenderType { Nothing = -1, Points = 0, Lines = 1, Triangles = 2, Quads = 3, AdditiveQuads = 4 };

/// The renderer's display options show or hide records by group.
enum class RenderGroup { Ordinary = 1, Structures = 2, Rays = 3, TraceVolume = 4, FieldSolver = 5 };

/// The part of an ObjectRenderData that is copied member by member.
struct RenderGeometry : RenderData {
    RenderType type = RenderType::Nothing;
    double lineThickness = 1.0;
    double pointThickness = 2.0;
    bool filled = false;
    bool blended = false;
    int pointCount = -1;
    int renderCount = -1; ///< How many vertices are drawn as points.
    int labelCount = -1;
    int coordDimension = 0;
    int colorDimension = 0;
    int normalDimension = 0;
    std::vector<float> vertexData; ///< Per vertex: colour, coordinates, normal, as the graphics library takes them.
    std::vector<unsigned> indexData;
    int indexFill = 0; ///< Where AddRenderIndex puts the next index.
    unsigned indexCount = 0;
    std::vector<float> labelPositions; ///< Per label: colour, coordinates.
    std::vector<std::string> labelTexts;
    std::vector<double> labelSizes;
    std::array<float, 16> modelMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; ///< Column-major.
    const ObjectRenderData* sharedGeometry = nullptr; ///< Drawn under this record's matrix in place of its own.
    double scaleSize = 1.0;
    bool scaled = false;
    bool asOverlay = false;
    bool textured = false;
    std::vector<float> textureData; ///< Red, green and blue per texel.
    int textureWidth = 0;
    int textureHeight = 0;
    RenderGroup renderGroup = RenderGroup::Ordinary;
    std::array<double, 3> centre = {}; ///< QuickSetCoord subtracts it.
};

/// Geometry to be drawn. A producer sizes the arrays once and fills them in place; a vertex number outside the array
/// is ignored.
struct ObjectRenderData : RenderGeometry {
    ObjectRenderData() = default;
    /// A deep copy, which gets a texture object of its own from the renderer.
    ObjectRenderData(const ObjectRenderData& other);
    ObjectRenderData& operator=(const ObjectRenderData&) = delete;

    void SetType(RenderType newType) { type = newType; }
    void SetLineThickness(double thickness) { lineThickness = thickness; }
    void SetPointThickness(double thickness) { pointThickness = thickness; }
    void SetFilled(bool on) { filled = on; }
    void SetBlended(bool on) { blended = on; }
    void SetCoordDimension(int floats) { coordDimension = floats; }
    void SetColorDimension(int floats) { colorDimension = floats; }
    void SetNormalDimension(int floats) { normalDimension = floats; }
    void SetLabelCount(int count) { labelCount = count; }
    void SetAsOverlay(bool on) { asOverlay = on; }
    void SetPointCount(int count) { pointCount = renderCount = count; }
    void LimitRenderCount(int count) { renderCount = count; }
    void SetScaleSize(double size);
    void SetCentre(const Coordinates& point);
    void setTexture(const float* texels, int width, int height);

    void SetObjectRenderData(std::vector<float> vertices) { vertexData = std::move(vertices); }
    void SetIndexRenderData(std::vector<unsigned> indices);
    void SetLabelRenderData(std::vector<float> positions, std::vector<std::string> texts, std::vector<double> sizes);
    void SetAxesRenderData(ObjectRenderList records) { axesRenderData = std::move(records); }

    void InitQuickLoadPoints(int count, int coordFloats, int colorFloats, int normalFloats);
    /// With `fill`, entry i holds i.
    void InitRenderIndices(int count, bool fill);
    /// Drops the index when the array is full or the vertex does not exist. Always false.
    bool AddRenderIndex(unsigned vertex);
    void ResetRenderIndex() { indexFill = 0; }

    void QuickSetColor(int vertex, float r, float g, float b);
    void QuickSetColor(int vertex, float r, float g, float b, float a);
    void QuickSetCoord(int vertex, double x, double y, double z);
    void QuickSetNormal(int vertex, float x, float y, float z);
    void QuickSetAllColors(float r, float g, float b);

    /// False, changing nothing, for an empty list or for points without three coordinates and three colours.
    bool SetPointData(std::span<Point* const> points);
    bool SetLabelData(std::span<PointLabel* const> labels);

    ObjectRenderList axesRenderData;
    std::unique_ptr<ObjectRenderData> attachedData; ///< Drawn right after this record.
    bool textureLoaded = false;                     ///< These two belong to the renderer.
    unsigned textureName = 0;

private:
    void WriteVertex(int vertex, int offset, std::initializer_list<float> values);
};
