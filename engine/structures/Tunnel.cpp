#include "engine/structures/Tunnel.h"

#include "engine/geometry/PointList.h"
#include "engine/scene/OpticElement.h"
#include "engine/structures/ChildPoints.h"
#include "engine/structures/StructureBuilder.h"
#include "engine/surfaces/Interface.h"
#include "engine/surfaces/Volume.h"

namespace {

/// Metres, whatever the parameters say.
constexpr double sectionSideM = 5.0;
/// The thickness of a drawn slab that does not give one.
constexpr double drawnSlabThicknessM = 2.0;

constexpr eParamName sectionLooks[] = {PN_WHOWAS, PN_COLOR, PN_BRGHT};

/// The horizontal unit vector to the left of the axis from `from` to `to`; zero for an upright axis.
Vec3 SideOf(const Vec3& from, const Vec3& to) {
    return Normalized(Cross(unitZ, Normalized(to - from)));
}

class TunnelBuilder : public StructureBuilder {
public:
    TunnelBuilder(Tunnel& tunnel, OpticElement& owner) : StructureBuilder(tunnel, owner), m_tunnel(tunnel) {}

    void Build() {
        const eParamValue orientation = m_tunnel.GetParameterValueOr(PN_ORIENTATION, PV_ORIENTATION_VERTICAL);
        if (orientation == PV_ORIENTATION_VERTICAL)
            BuildSections();
        else if (orientation == PV_ORIENTATION_HORIZONTAL)
            BuildSlab();
    }

private:
    void ReadSettings() {
        ReadCommonSettings();
        m_tunnel.medium = Medium();
    }

    void BuildSections() {
        m_tunnel.firstSegment = m_tunnel.points.size() > 1 ? 1 : 0;
        if (m_tunnel.firstSegment == 0)
            return;
        ReadSettings();
        const double base = Length(PN_BARBSE);
        m_tunnel.barrierHeight = sectionSideM;
        m_tunnel.width = sectionSideM;
        m_tunnel.SetParameterValue(PN_BARHGT, sectionSideM, PU_NON, PM_ONE);
        m_tunnel.SetParameterValue(PN_WID, sectionSideM, PU_NON, PM_ONE);

        for (std::size_t k = m_tunnel.firstSegment; k < m_tunnel.points.size(); ++k) {
            const Vec3 from = *m_tunnel.points[k - 1];
            const Vec3 to = *m_tunnel.points[k];
            const Vec3 halfWidth = (m_tunnel.width / 2.0) * SideOf(from, to);
            BuildSectionFace(PV_TYPE_POINT_POINT_HEIGHT, base, m_tunnel.barrierHeight,
                             {from + halfWidth, to + halfWidth});
            BuildSectionFace(PV_TYPE_POINT_POINT_HEIGHT, base, m_tunnel.barrierHeight,
                             {from - halfWidth, to - halfWidth});
            BuildSectionFace(PV_TYPE_POINT_POINT_WIDTH, base, 0, {from, to});
            BuildSectionFace(PV_TYPE_POINT_POINT_WIDTH, base, m_tunnel.barrierHeight, {from, to});
        }
        ++m_tunnel.firstSegment;
    }

    template <class Height>
    void BuildSectionFace(eParamValue type, double base, Height height, std::vector<Vec3> ends) {
        Interface& face = NewFace("face1", type);
        Set(face, PN_BASE, base);
        Set(face, PN_HEIGHT, height);
        if (type == PV_TYPE_POINT_POINT_WIDTH)
            Set(face, PN_WID, m_tunnel.width);
        Pass(inherited::powerLimits, face);
        face.pointList.assign(ends.begin(), ends.end());
        FinishFace(face, nullptr);
        // The tunnel draws its sections itself.
        face.SetParameterValue(PN_SHOW, PV_FALSE, PU_NON, PM_ONE);
        Pass(sectionLooks, face);
        Pass(inherited::thinLoss, face);
    }

    void BuildSlab() {
        ReadSettings();
        const double level = Length(PN_HEIGHT, 0.0);
        const double thickness = Length(PN_THICKNESS);
        if (thickness == 0.0)
            BuildThinSlab(level, {});
        else
            BuildThickSlab(level, thickness);
    }

    /// A square block about the vertical through the origin, which grows upwards above 0 and downwards below.
    void BuildThickSlab(double level, double thickness) {
        const double side = Length(PN_SIZ);
        const double farLevel = level > 0.0 ? level + thickness : level - thickness;
        const VectorQUICK centre(0.0, 0.0, (level + farLevel) / 2.0);
        Volume& block = NewBlock("barrierVol", {centre, VectorQUICK(1.0, 0.0, 0.0), 0.0, side, thickness});
        Set(block, PN_BARHGT, level);

        Interface& near = BuildSlabFace("face1", level, side, block);
        Interface& far = BuildSlabFace("face2", farLevel, side, block);
        BuildSlabGuide(near, far, thickness, block);
    }

    Interface& BuildSlabFace(const char* name, double level, double side, Volume& block) {
        Interface& face = NewFace(name, PV_TYPE_APERTURE_FUNCTION);
        Set(face, PN_APSIZE, side);
        Set(face, PN_APSHAP, PV_APERTURE_SQUARE);
        Set(face, PN_SURFSHAP, PV_SURFACE_FLAT);
        Set(face, PN_SURFOFFSET, level);
        Pass(inherited::powerLimits, face);
        Pass(inherited::appearance, face);
        face.halfReflection = true;
        FinishFace(face, &block);
        return face;
    }

    Tunnel& m_tunnel;
};

} // namespace

Tunnel::Tunnel() {
    objTypeStr = "Tunnel";
}

Tunnel::Tunnel(const Tunnel& other) : Structure(other), width(other.width), barrierHeight(other.barrierHeight) {}

Coordinates& Tunnel::AddPoint(const Coordinates& point) {
    return AppendChildPoint(*this, points, point);
}

void Tunnel::ChildrenRemoved() {
    Structure::ChildrenRemoved();
    ForgetRemoved(points);
}

Volume* Tunnel::volume() const {
    const std::vector<Volume*> blocks = volumes();
    return blocks.empty() ? nullptr : blocks.front();
}

void Tunnel::Build(OpticElement& owner) {
    TunnelBuilder(*this, owner).Build();
}

void Tunnel::LoadPoints() {
    LoadChildPoints(*this, points);
    firstSegment = 1;
}

void Tunnel::DrawUpright(ObjectRenderData& record) const {
    if (points.size() < 2)
        return;
    const int vertexCount = 10 * (static_cast<int>(points.size()) - 1);
    record.InitQuickLoadPoints(vertexCount, floatsPerVector, floatsPerVector, 0);
    record.InitRenderIndices(vertexCount, true);
    const Vec3 up = GetParameterValueOr(PN_BARHGT, 0.0) * unitZ;
    int vertex = 0;
    const auto add = [&](const Vec3& position, const Rgb& color) {
        record.QuickSetCoord(vertex, position.x, position.y, position.z);
        record.QuickSetColor(vertex++, static_cast<float>(color[0]), static_cast<float>(color[1]),
                             static_cast<float>(color[2]));
    };
    constexpr Rgb grey = {0.5, 0.5, 0.5};
    for (std::size_t k = 1; k < points.size(); ++k) {
        const Vec3 from = *points[k - 1];
        const Vec3 to = *points[k];
        const Vec3 halfWidth = (width / 2.0) * SideOf(from, to);
        // The axis in green, then the lower and the upper edges of the side walls.
        add(from, handleGreen);
        add(to, handleGreen);
        for (const Vec3& lift : {Vec3(), up}) {
            for (const Vec3& side : {halfWidth, -halfWidth}) {
                add(from + side + lift, grey);
                add(to + side + lift, grey);
            }
        }
    }
    record.SetType(RenderType::Lines);
    record.SetLineThickness(2.0);
}

void Tunnel::DrawSlab(ObjectRenderData& record) const {
    const double level = GetParameterValueOr(PN_HEIGHT, 0.0);
    const double z = level == 0.0 ? 0.0 : level + GetParameterValueOr(PN_THICKNESS, drawnSlabThicknessM);
    const VectorQUICK up(0.0, 0.0, 1.0);
    std::vector<SlabVertex> outline;
    if (points.size() >= 3) {
        for (const Coordinates* point : points)
            outline.push_back({{(*point)[0], (*point)[1], z}, up});
    } else {
        // The sides of the square, each a pair of its corners.
        const double c = GetParameterValueOr(PN_SIZ, StructureBuilder::defaultLength) / 2.0;
        for (const auto& [x, y] : {std::pair{-c, c}, {c, c}, {c, c}, {c, -c}, {c, -c}, {-c, -c}, {-c, -c}, {-c, c}})
            outline.push_back({{x, y, z}, up});
    }
    SetSlabVertices(record, outline);
    record.SetType(RenderType::Lines);
    record.SetFilled(true);
    record.SetBlended(false);
}
