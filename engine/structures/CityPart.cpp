#include "engine/structures/CityPart.h"

#include "engine/scene/OpticElement.h"
#include "engine/structures/ChildPoints.h"
#include "engine/structures/StructureBuilder.h"
#include "engine/surfaces/Interface.h"

namespace {

class CityPartBuilder : public StructureBuilder {
public:
    CityPartBuilder(CityPart& part, OpticElement& owner) : StructureBuilder(part, owner), m_part(part) {}

    void Build() {
        if (m_part.points.size() < 2)
            return;
        ReadCommonSettings();
        m_part.barrierHeight = Length(PN_BARHGT);
        m_part.thickness = Length(PN_THICKNESS);
        std::vector<Vec3> corners;
        for (const Coordinates* corner : m_part.points)
            corners.emplace_back(*corner);
        BuildRoof(corners);
        if (m_part.thickness == 0.0)
            BuildThinWalls(corners);
        else
            BuildThickWalls(corners);
    }

private:
    void BuildRoof(const std::vector<Vec3>& corners) {
        Interface& roof = NewFace("faceTop", PV_TYPE_POLYGON_FACE);
        Set(roof, PN_HEIGHT, m_part.barrierHeight);
        Set(roof, PN_BASE, Length(PN_BARBSE, 0.0));
        Set(roof, PN_SURFSHAP, PV_SURFACE_FLAT);
        Pass(inherited::powerLimits, roof);
        Pass(inherited::appearance, roof);
        roof.pointList.assign(corners.begin(), corners.end());
        FinishFace(roof, nullptr);
    }

    /// One closed surface along the whole footprint.
    void BuildThinWalls(const std::vector<Vec3>& corners) {
        Interface& walls = NewFace("face1", PV_TYPE_POINT_POINT_HEIGHT);
        Set(walls, PN_HEIGHT, m_part.barrierHeight);
        Pass(inherited::powerLimits, walls);
        Pass(inherited::appearance, walls);
        walls.pointList.assign(corners.begin(), corners.end());
        FinishFace(walls, nullptr);
    }

    /// A block per edge, the last one closing the footprint, all standing on the footprint.
    void BuildThickWalls(const std::vector<Vec3>& corners) {
        const Rise rise{0.0, m_part.barrierHeight, m_part.thickness};
        for (std::size_t edge = 1; edge <= corners.size(); ++edge)
            BuildThickSegment(corners[edge - 1].AsPoint(), corners[edge % corners.size()].AsPoint(), edge, rise);
    }

    CityPart& m_part;
};

} // namespace

CityPart::CityPart() {
    objTypeStr = "CityPart";
}

CityPart::CityPart(const CityPart& other)
    : Structure(other), thickness(other.thickness), barrierHeight(other.barrierHeight) {}

Coordinates& CityPart::AddPoint(const Coordinates& point) {
    return AppendChildPoint(*this, points, point);
}

void CityPart::ChildrenRemoved() {
    Structure::ChildrenRemoved();
    ForgetRemoved(points);
}

bool CityPart::RemoveInterfaces() {
    if (!parent)
        return false;
    RemovePieces();
    return true;
}

void CityPart::Build(OpticElement& owner) {
    CityPartBuilder(*this, owner).Build();
}

void CityPart::LoadPoints() {
    LoadChildPoints(*this, points);
}

bool CityPart::FromXml(CElement* element) {
    if (!Structure::FromXml(element))
        return false;
    SetShowInDataTree(false);
    return true;
}

bool CityPart::ToOutlineData(ObjectRenderData* record) {
    SimObject::ToRenderData(record);
    record->renderGroup = RenderGroup::Structures;
    const int cornerCount = static_cast<int>(points.size());
    const int edgeCount = cornerCount >= 3 ? cornerCount : (cornerCount == 2 ? 1 : 0);
    if (edgeCount > 0) {
        record->InitQuickLoadPoints(4 * edgeCount, floatsPerVector, floatsPerVector, 0);
        record->InitRenderIndices(4 * edgeCount, true);
        int vertex = 0;
        for (const double lift : {barrierHeight, 0.0}) {
            for (int edge = 1; edge <= edgeCount; ++edge) {
                for (const Coordinates* corner : {points[edge - 1], points[edge % cornerCount]})
                    record->QuickSetCoord(vertex++, (*corner)[0], (*corner)[1], (*corner)[2] + lift);
            }
        }
        record->QuickSetAllColors(1.0F, 1.0F, 1.0F);
        record->SetType(RenderType::Lines);
    }
    record->SetLineThickness(1.0);
    record->SetSimRenderID(renderId);
    record->SetMouseSensitive(true);
    record->SetUnderMouse(false);
    return true;
}
