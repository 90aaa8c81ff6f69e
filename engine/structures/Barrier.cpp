#include "engine/structures/Barrier.h"

#include "engine/geometry/PointList.h"
#include "engine/scene/OpticElement.h"
#include "engine/structures/BarrierBuilder.h"
#include "engine/structures/HeldObjects.h"
#include "engine/surfaces/Interface.h"

namespace {

using SlabVertex = Structure::SlabVertex;

std::vector<SlabVertex> BoxVertices(double xMin, double yMin, double xMax, double yMax, double bottom, double top) {
    const VectorQUICK xNormal(1.0, 0.0, 0.0);
    const VectorQUICK yNormal(0.0, 1.0, 0.0);
    const VectorQUICK zNormal(0.0, 0.0, 1.0);
    std::vector<SlabVertex> vertices;
    const auto addQuad = [&](std::initializer_list<VectorQUICK> corners, const VectorQUICK& normal) {
        for (const VectorQUICK& corner : corners)
            vertices.push_back({corner, normal});
    };
    for (const double z : {top, bottom})
        addQuad({{xMin, yMin, z}, {xMin, yMax, z}, {xMax, yMax, z}, {xMax, yMin, z}}, zNormal);
    for (const auto& [x, y] : {std::pair{xMax, yMax}, std::pair{xMin, yMin}}) {
        addQuad({{x, yMin, bottom}, {x, yMax, bottom}, {x, yMax, top}, {x, yMin, top}}, xNormal);
        addQuad({{xMin, y, bottom}, {xMax, y, bottom}, {xMax, y, top}, {xMin, y, top}}, yNormal);
    }
    return vertices;
}

} // namespace

Barrier::Barrier() : Structure("Barrier") {}

Barrier::Barrier(const Barrier& other)
    : Structure(other), thickness(other.thickness), barrierHeight(other.barrierHeight) {}

void Barrier::AddPoint(const Coordinates& corner) {
    points.emplace_back(std::make_unique<Coordinates>(corner.Rows()))->CopyTr(corner);
}

void Barrier::Build(OpticElement& owner) {
    BarrierBuilder(*this, owner).Build();
}

void Barrier::LoadPoints() {
    LoadHeldObjects(*this, "Coordinates", points);
}

void Barrier::LendForSaving(LentChildren& saved) {
    saved.Lend(points);
}

void Barrier::DrawUpright(ObjectRenderData& record) const {
    if (points.size() < 2)
        return;
    const int vertexCount = 2 * (static_cast<int>(points.size()) - 1);
    record.InitQuickLoadPoints(vertexCount, floatsPerVector, floatsPerVector, 0);
    record.InitRenderIndices(vertexCount, true);
    for (int vertex = 0; vertex < vertexCount; ++vertex) {
        const Coordinates& corner = *points[(vertex + 1) / 2];
        record.QuickSetCoord(vertex, corner[0], corner[1], corner[2]);
    }
    record.QuickSetAllColors(0.0F, 1.0F, 0.0F);
    record.SetType(RenderType::Lines);
    record.SetLineThickness(2.0);
}

void Barrier::DrawSlab(ObjectRenderData& record) const {
    // A floor hangs below its level; any other slab lies on it.
    const double level = GetParameterValueOr(PN_HEIGHT, 0.0);
    const double depth = GetParameterValueOr(PN_THICKNESS, BarrierBuilder::defaultLength);
    const double bottom = level == 0.0 ? -depth : level;
    const double top = level == 0.0 ? 0.0 : level + depth;

    std::vector<SlabVertex> vertices;
    if (points.size() >= 3) {
        for (const auto& corner : points)
            vertices.push_back({{(*corner)[0], (*corner)[1], top}, {0.0, 0.0, 1.0}});
    } else if (double side = 0.0; GetParameterValue(PN_SIZ, side)) {
        vertices = BoxVertices(-side / 2.0, -side / 2.0, side / 2.0, side / 2.0, bottom, top);
    } else {
        vertices = BoxVertices(GetParameterValueOr(PN_XMIN, 0.0), GetParameterValueOr(PN_YMIN, 0.0),
                               GetParameterValueOr(PN_XMAX, 0.0), GetParameterValueOr(PN_YMAX, 0.0), bottom, top);
    }

    SetSlabVertices(record, vertices);
    record.SetType(RenderType::Quads);
    record.SetFilled(true);
    record.SetBlended(false);
}

bool Barrier::ToRenderData(ObjectRenderData* record) {
    return renderWithParent && Structure::ToRenderData(record);
}
