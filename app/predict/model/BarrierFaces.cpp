#include "app/predict/model/BarrierFaces.h"

#include "app/document/plan/Catalogues.h"
#include "app/predict/model/BarrierGeometry.h"

namespace {

// A face is made of the barrier's vertical or horizontal material, repeated, or it shows the picture of that name, in
// which "%1" stands for the kind of material.
constexpr const char* kVertical = "vertical";
constexpr const char* kHorizontal = "horizontal";

struct TypeFaces {
    BarrierType type;
    const char* faces[kFaceCount];
};

constexpr TypeFaces kTypeFaces[] = {
    {BarrierType::Wall, {kVertical, kVertical, kVertical, kVertical, kVertical}},
    {BarrierType::Table, {"%1 table legs", "%1 table legs", "%1 table legs", kHorizontal, "blank"}},
    {BarrierType::Cabinet, {"%1 cabinet face", "%1 cabinet face", kVertical, kHorizontal, kHorizontal}},
    {BarrierType::Desk, {"blank", "blank", "%1 desk legs", kHorizontal, "blank"}},
    {BarrierType::Counter, {"blank", kVertical, kVertical, kHorizontal, "blank"}},
    {BarrierType::Rack, {"%1 table legs", "%1 table legs", "%1 table legs", kHorizontal, kHorizontal}},
    {BarrierType::OpenShelves, {"blank", "blank", kVertical, kHorizontal, kHorizontal}},
    {BarrierType::Bookcase, {"blank", kVertical, kVertical, kHorizontal, kHorizontal}},
    {BarrierType::Window, {"glass window", "glass window", "glass", "glass", "glass"}},
    {BarrierType::Door, {"%1 door", "%1 door", kVertical, kVertical, kVertical}},
};

constexpr TypeFaces kUnknownTypeFaces{{}, {kVertical, kVertical, kVertical, kHorizontal, kHorizontal}};

/// Only walls can be drawn in any material.
int DrawableRow(int row, bool isWall, int fallback) {
    return row >= 0 && row < std::ssize(MaterialTable()) && (isWall || MaterialTable()[row].core) ? row : fallback;
}

} // namespace

std::array<BarrierFace, kFaceCount> BarrierFaces(const _Barrier& barrier) {
    const bool isWall = IsWall(barrier.type);
    const int vertical = DrawableRow(barrier.vertMaterial, isWall, 0);
    const int horizontal = DrawableRow(barrier.horzMaterial, isWall, vertical);
    const QString kind = MaterialTable()[vertical].core ? MaterialTable()[vertical].name : "wood";
    const auto found = std::ranges::find(kTypeFaces, isWall ? BarrierType::Wall : barrier.type, &TypeFaces::type);
    const TypeFaces& sources = found != std::end(kTypeFaces) ? *found : kUnknownTypeFaces;

    const auto orOne = [](double metres) { return metres > 0 ? metres : 1; };
    const double length = orOne(Span(barrier).Length());
    const double height = orOne(barrier.height);
    const double thickness = orOne(barrier.thickness);
    const QSizeF sizes[kFaceCount] = {
        {length, height}, {length, height}, {thickness, height}, {length, thickness}, {length, thickness}};

    std::array<BarrierFace, kFaceCount> faces;
    for (int face = 0; face < kFaceCount; ++face) {
        const std::string_view source = sources.faces[face];
        if (source == kVertical || source == kHorizontal)
            faces[face] = {source == kVertical ? vertical : horizontal, sizes[face]};
        else
            faces[face].materialRow = MaterialRow(QString(sources.faces[face]).replace("%1", kind));
    }
    return faces;
}
