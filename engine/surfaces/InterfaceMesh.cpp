#include "engine/surfaces/Interface.h"

#include "engine/surfaces/Aperture.h"
#include "engine/surfaces/Box.h"
#include "engine/surfaces/EarClipping.h"
#include "engine/surfaces/GuideBand.h"
#include "engine/surfaces/SurfaceModel.h"
#include "engine/surfaces/SurfaceShape.h"

#include <atomic>
#include <span>

namespace {

/// Small groups let the bounding spheres skip most of a large model.
constexpr int modelGroupSize = 51;

enum class Diagonal { Smooth, Diffracts };

/// The quadrilateral with the diagonal from `start` to `opposite`. Inline: a large floor's walls make thousands, and
/// the call took a fair part of each.
[[gnu::always_inline]] inline void AddQuad(MeshGroup& group, int owner, const Vec3& start, const Vec3& side1,
                                           const Vec3& opposite, const Vec3& side2, Diagonal diagonal,
                                           bool repeatsFace = false) {
    for (const Vec3* side : {&side1, &side2}) {
        MeshElement& triangle = group.Emplace(owner, start, *side, opposite);
        triangle.diffractEdges = {true, true, diagonal == Diagonal::Diffracts};
        triangle.repeatsFace = repeatsFace;
    }
}

/// Fills the group in place: a large floor has a thousand walls, each made when the first ray asks.
void AddWall(MeshGroup& group, int owner, std::span<const Vec3> line, double base, double height) {
    const Vec3 toFoot = base * unitZ;
    const Vec3 toTop = (base + height) * unitZ;
    group.Reserve(2 * line.size());
    // Each point's top and foot serve the quads on both sides of it, and are worked out once.
    const Vec3 firstTop = line[0] + toTop;
    const Vec3 firstFoot = line[0] + toFoot;
    Vec3 fromTop = firstTop;
    Vec3 fromFoot = firstFoot;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const bool closing = i + 1 == line.size();
        const Vec3 nextTop = closing ? firstTop : line[i + 1] + toTop;
        const Vec3 nextFoot = closing ? firstFoot : line[i + 1] + toFoot;
        const bool wayBack = line.size() == 2 && i == 1;
        AddQuad(group, owner, fromTop, nextTop, nextFoot, fromFoot, Diagonal::Smooth, wayBack);
        fromTop = nextTop;
        fromFoot = nextFoot;
    }
}

MeshGroup PolygonMesh(int owner, std::span<const Vec3> outline, double height) {
    const Vec3 raise = height * unitZ;
    const auto triangles = ClipEars(outline, OutlineNormal(outline));
    MeshGroup group;
    group.Reserve(triangles.size());
    for (const auto& [a, b, c] : triangles)
        group.addElement({owner, a + raise, b + raise, c + raise});
    return group;
}

MeshGroup CubeMesh(int owner, double side) {
    // A corner's number has a bit for each of x, y and z that is negative.
    constexpr int triangles[][3] = {{0, 1, 2}, {3, 1, 2}, {4, 5, 6}, {7, 5, 6}, {0, 1, 4}, {5, 1, 4},
                                    {2, 3, 6}, {7, 3, 6}, {0, 4, 2}, {6, 4, 2}, {1, 5, 3}, {7, 5, 3}};
    const auto corner = [side](int number) {
        return side / 2 * Vec3(number & 4 ? -1 : 1, number & 2 ? -1 : 1, number & 1 ? -1 : 1);
    };
    MeshGroup group;
    group.Reserve(std::size(triangles));
    for (const auto& [a, b, c] : triangles)
        group.addElement({owner, corner(a), corner(b), corner(c)});
    return group;
}

ObjectMemory::Vector<MeshGroup> ModelMesh(int owner, SurfaceModel& model) {
    ObjectMemory::Vector<MeshGroup> groups;
    for (const SurfaceModel::Object& object : model.PlacedObjects()) {
        groups.emplace_back();
        for (const auto& [a, b, c] : object) {
            groups.back().addElement({owner, a, b, c});
            if (groups.back().count() == modelGroupSize)
                groups.emplace_back();
        }
    }
    return groups;
}

} // namespace

bool Interface::NeedGenerateMesh() {
    needMesh = true;
    m_meshFailed = false;
    return true;
}

bool Interface::PrepareMesh() {
    // A mesh that failed fails again until the geometry changes; trying on every test would cost each ray a rebuild,
    // and write the mesh while other threads test the interface.
    if (!pointSetChecked && !m_meshFailed)
        CheckForExactPointSet();
    if (!CanTestRad())
        return false;
    if (needMesh)
        GenerateMesh();
    return true;
}

void Interface::ClearMesh() {
    static std::atomic<std::uint64_t> revisions = 0;
    meshGroups.clear();
    m_meshUpright = false;
    m_meshRevision = ++revisions;
}

bool Interface::CheckForExactPointSet() {
    ClearMesh();
    const MeshResult result = BuildExactMesh();
    m_meshFailed = result == MeshResult::Failed;
    if (m_meshFailed)
        return false;
    exactPointSet = result == MeshResult::Built;
    needMesh = !exactPointSet;
    pointSetChecked = true;
    return true;
}

bool Interface::GenerateMesh() {
    needMesh = false;
    ClearMesh();
    MeshResult result = MeshResult::None;
    switch (Settings().type) {
    case PV_TYPE_APERTURE_FUNCTION:
        result = BuildApertureCells();
        break;
    case PV_TYPE_APERTURE_EXTEND:
        result = BuildBand(true);
        break;
    case PV_TYPE_3D_MODEL:
        if (model)
            meshGroups = ModelMesh(GetSimObjectID(), *model);
        result = MeshResult::Built;
        break;
    default:
        result = BuildExactMesh();
    }
    // An ellipsoid has no mesh, and stays analytic.
    if (result == MeshResult::Built)
        exactPointSet = true;
    return result != MeshResult::Failed;
}

Interface::MeshResult Interface::BuildExactMesh() {
    const int owner = GetSimObjectID();
    switch (Settings().type) {
    case PV_TYPE_POINT_POINT_HEIGHT:
        if (pointList.size() < 2)
            return MeshResult::None;
        // Room for the one group first: growing an empty list takes the general path, which costs more per wall.
        meshGroups.reserve(1);
        AddWall(meshGroups.emplace_back(), owner, pointList, Settings().baseM.value_or(0.0),
                Settings().heightM.value_or(0.1));
        m_meshUpright = true;
        return MeshResult::Built;
    case PV_TYPE_APERTURE_FUNCTION:
        if (!aperture || !shape || !aperture->HasExactPointSet() || !shape->HasExactPointSet())
            return MeshResult::None;
        return BuildApertureFan();
    case PV_TYPE_POLYGON_FACE:
        meshGroups.push_back(PolygonMesh(owner, pointList, Settings().heightM.value_or(0.0)));
        return MeshResult::Built;
    case PV_TYPE_APERTURE_EXTEND:
        return BuildBand(false);
    case PV_TYPE_CLOSED_SURFACE:
        if (!TestParameterValue(PN_SURFSHAP, PV_SURFACE_CUBE))
            return MeshResult::None;
        meshGroups.push_back(CubeMesh(owner, GetParameterValueOr(PN_SIZ, 0.1)));
        return MeshResult::Built;
    default:
        return MeshResult::None;
    }
}

Interface::MeshResult Interface::BuildApertureFan() {
    // A fan would close the hole of a ring.
    if (const ApertureOutline outline = aperture->Outline(); outline.shape == PV_APERTURE_SQUARE_3D && outline.IsRing())
        return BuildApertureCells();
    std::vector<Vec3> outline;
    if (!aperture->GetOutlinePointSet(outline))
        return MeshResult::Built;
    const auto rim = ProjectOntoSurface(*aperture, outline);
    if (!rim)
        return MeshResult::Failed;
    MeshGroup& group = meshGroups.emplace_back();
    for (std::size_t i = 2; i < rim->size(); ++i)
        group.addElement({GetSimObjectID(), rim->front(), (*rim)[i - 1], (*rim)[i]});
    return MeshResult::Built;
}

Interface::MeshResult Interface::BuildApertureCells() {
    if (!aperture || !aperture->axisDir) {
        statusLog_p() << "aperture->GetChild(axisName); failed\n";
        return MeshResult::Failed;
    }
    std::vector<Vec3> flat;
    // A polygon has no cells, only its outline.
    if (!aperture->GetMeshPointSet(flat))
        return BuildApertureFan();
    const auto corners = ProjectOntoSurface(*aperture, flat);
    if (!corners)
        return MeshResult::Failed;
    MeshGroup& group = meshGroups.emplace_back();
    for (std::size_t i = 2; i < corners->size(); i += 3)
        group.addElement({GetSimObjectID(), (*corners)[i - 2], (*corners)[i - 1], (*corners)[i]});
    return MeshResult::Built;
}

Interface::MeshResult Interface::BuildBand(bool inRings) {
    const GuideBand band = GuideBand::Between(outerGuide1, outerGuide2);
    if (band.state != GuideBand::State::Complete)
        return band.state == GuideBand::State::Failed ? MeshResult::Failed : MeshResult::Built;
    const int owner = GetSimObjectID();
    MeshGroup& group = meshGroups.emplace_back();
    // The guides of a thick wall have no size to measure rings by; its sides stay in one piece.
    const int rings = inRings ? band.RingCount(2) : 0;
    for (std::size_t q = 0; rings == 0 && q < band.firstRim.size(); ++q)
        AddQuad(group, owner, band.At(1, q), band.At(1, q + 1), band.At(0, q + 1), band.At(0, q), Diagonal::Smooth);
    for (int ring = 0; ring < rings; ++ring) {
        const double from = static_cast<double>(ring) / rings;
        const double to = static_cast<double>(ring + 1) / rings;
        for (std::size_t q = 0; q < band.firstRim.size(); ++q)
            AddQuad(group, owner, band.At(from, q), band.At(to, q), band.At(to, q + 1), band.At(from, q + 1),
                    Diagonal::Diffracts);
    }
    return MeshResult::Built;
}

std::optional<Vec3> Interface::getOutlineNormal() const {
    return pointList.empty() ? std::nullopt : std::optional(OutlineNormal(pointList));
}

int Interface::getCentreAndSize(CoordQUICK& middle, double& size) {
    Box box;
    for (MeshGroup& group : meshGroups) {
        group.update();
        box.Add(Box{group.boundCentre, group.boundCentre}.Grown(group.boundRadius));
    }
    middle = box.Centre().AsPoint();
    size = Length(box.Extent()) / 2;
    return 0;
}
