#include "engine/structures/StructureBuilder.h"

#include "engine/geometry/Direction.h"
#include "engine/scene/OpticElement.h"
#include "engine/structures/SimulationResources.h"
#include "engine/surfaces/Interface.h"
#include "engine/surfaces/Volume.h"

#include <algorithm>

void StructureBuilder::ReadCommonSettings() {
    m_structure.reflect = m_structure.GetParameterValueOr(PN_REFLECT, true);
    m_structure.transmit = m_structure.GetParameterValueOr(PN_TRANSMIT, true);
    m_structure.reflectRatio = m_structure.GetParameterValueOr(PN_REFLECTRAT, 1.0);
    m_structure.transmitRatio = m_structure.GetParameterValueOr(PN_TRANSMITRAT, 1.0);
    m_renderDetail = m_structure.GetParameterValueOr(PN_RDET, PV_DETAIL_MEDIUM);
}

const std::string& StructureBuilder::Medium() {
    if (!m_medium)
        m_medium = m_structure.GetParameterValueOr(PN_MED, std::string());
    return *m_medium;
}

double StructureBuilder::Length(eParamName name, double fallback) const {
    return m_structure.GetParameterValueOr(name, fallback);
}

template <class T>
void StructureBuilder::Share(Component& piece, eParamName name, T value) const {
    m_owner.pieceValues.Lend(piece, name, value);
}

template void StructureBuilder::Share(Component&, eParamName, double) const;
template void StructureBuilder::Share(Component&, eParamName, eParamValue) const;

void StructureBuilder::Share(Component& piece, std::initializer_list<SharedValues::Value> values) const {
    m_owner.pieceValues.Lend(piece, std::span(values.begin(), values.size()));
}

void StructureBuilder::Pass(std::span<const eParamName> names, Component& target) const {
    // The pieces go with the structure, so they read its values rather than copy them; the structures of an element
    // most often inherit the same values from it, which their pieces then take as the last piece did.
    target.InheritParameters(m_structure, names, m_owner.pieceInheritances);
}

void StructureBuilder::BuildThickSegment(const CoordQUICK& from, const CoordQUICK& to, std::size_t number,
                                         const Rise& rise) {
    // A block cannot be lined up with a single spot.
    if (from.x == to.x && from.y == to.y)
        return;
    const double length = from.diff(to);
    const VectorQUICK centre((from.x + to.x) / 2.0, (from.y + to.y) / 2.0,
                             (from.z + to.z + rise.height) / 2.0 + rise.base);
    const VectorQUICK along(to.x - from.x, to.y - from.y, 0.0);
    Volume& block =
        NewBlock("barrierVol" + std::to_string(number), {centre, along, length, rise.thickness, rise.height});
    Set(block, PN_BASE, rise.base);
    Set(block, PN_BARHGT, rise.height);

    Interface& top = BuildFootprint("face1", from, to, rise.base + rise.height, rise.thickness, block);
    Set(top, PN_BASE, rise.base);
    Interface& bottom = BuildFootprint("face2", from, to, rise.base, rise.thickness, block);

    Interface& band = NewFace("guide", PV_TYPE_APERTURE_EXTEND);
    Set(band, PN_EXTLENGTH, length);
    Set(band, PN_SHAPRATIO1, 1.0);
    Set(band, PN_SHAPRATIO2, 1.0);
    Pass(inherited::powerLimits, band);
    band.SetGuideInterfaces_outer(&top, &bottom);
    band.halfReflection = true;
    FinishFace(band, &block);
}

void StructureBuilder::BuildThinSlab(double level, std::span<const eParamName> losses) {
    const bool square = m_structure.GetParameterp(PN_SIZ) != nullptr;
    Interface& face = NewFace("face1", square ? PV_TYPE_APERTURE_FUNCTION : PV_TYPE_POLYGON_FACE);
    if (square) {
        Set(face, PN_APSIZE, Length(PN_SIZ));
        Set(face, PN_APSHAP, PV_APERTURE_SQUARE);
    } else if (HasRectangle()) {
        // A polygon lies at the height of its points.
        SetRectangle(face, level);
    }
    Set(face, PN_SURFSHAP, PV_SURFACE_FLAT);
    Set(face, PN_SURFOFFSET, level);
    Pass(inherited::appearance, face);
    if (!losses.empty())
        Pass(losses, face);
    FinishFace(face, nullptr);
}

void StructureBuilder::BuildSlabGuide(Interface& near, Interface& far, double thickness, Volume& block) {
    Interface& band = NewFace("guide", PV_TYPE_APERTURE_EXTEND);
    Set(band, PN_EXTLENGTH, thickness);
    Pass(inherited::powerLimits, band);
    Pass(inherited::appearance, band);
    band.SetGuideInterfaces_outer(&near, &far);
    FinishFace(band, &block);
}

Interface& StructureBuilder::BuildFootprint(const char* name, const CoordQUICK& from, const CoordQUICK& to,
                                            double level, double thickness, Volume& block) {
    Interface& face = NewFace(name, PV_TYPE_APERTURE_FUNCTION);
    Set(face, PN_WID, thickness);
    Set(face, PN_SHAPRATIO1, 1.0);
    Set(face, PN_SHAPRATIO2, 1.0);
    Set(face, PN_APSHAP, PV_APERTURE_POINTS_WIDTH);
    Set(face, PN_SURFSHAP, PV_SURFACE_FLAT);
    Set(face, PN_SURFOFFSET, level);
    Pass(inherited::powerLimits, face);
    face.pointList = {from, to};
    face.halfReflection = true;
    face.hitTestOff = true;
    FinishFace(face, &block);
    return face;
}

bool StructureBuilder::HasRectangle() const {
    return std::ranges::all_of(std::initializer_list<eParamName>{PN_XMIN, PN_YMIN, PN_XMAX, PN_YMAX},
                               [this](eParamName name) { return m_structure.GetParameterp(name) != nullptr; });
}

void StructureBuilder::SetRectangle(Interface& face, double level) const {
    const double xMin = Length(PN_XMIN, 0.0);
    const double xMax = Length(PN_XMAX, 0.0);
    const double yMin = Length(PN_YMIN, 0.0);
    const double yMax = Length(PN_YMAX, 0.0);
    Set(face, PN_APSHAP, PV_APERTURE_POINT_POLYGON);
    face.pointList = {{xMin, yMin, level}, {xMin, yMax, level}, {xMax, yMax, level}, {xMax, yMin, level}};
}

Volume& StructureBuilder::NewBlock(const std::string& name, const Block& block) {
    Volume& volume = *m_owner.NewStructureVolume();
    m_structure.m_pieces.push_back({volume.GetSimObjectID(), &volume});
    volume.SetName(name);
    volume.SetMedium(SimObject::resources().GetMedium(Medium()));
    volume.lossTable = &m_structure.responses();
    Set(volume, PN_VOLTYP, PV_VOLUME_HOMOGENEOUS);
    Set(volume, PN_OBJSHAP, PV_OBJECT_SEGMENT_BLOCK);
    Set(volume, PN_SIZ, block.length);
    Set(volume, PN_WID, block.width);
    Set(volume, PN_HEIGHT, block.height);
    Pass(inherited::pathLoss, volume);

    volume.centre = volume.CreateChild<Coordinates>(block.centre);
    volume.axis1 = volume.CreateChild<Direction>(0.0, 0.0, 1.0);
    volume.axis2 = volume.CreateChild<Direction>(block.along);
    volume.axis3 = volume.CreateChild<Direction>(-block.along.y, block.along.x, 0.0);
    volume.ApplyTransformation(true);
    volume.UpdateSize();
    return volume;
}

Interface& StructureBuilder::NewFace(const char* name, eParamValue type, std::size_t alsoInherited) {
    Interface& face = StartFace(name, newFaceInherited + alsoInherited);
    TypeFace(face, type);
    return face;
}

Interface& StructureBuilder::StartFace(const char* name, std::size_t inherited) {
    Interface& face = *m_owner.NewStructureFace();
    face.ExpectInherited(inherited);
    m_structure.m_pieces.push_back({face.GetSimObjectID(), &face});
    face.SetName(name);
    return face;
}

void StructureBuilder::TypeFace(Interface& face, eParamValue type) const {
    // The type and the render detail, then the surface models.
    Share(face, {SharedValues::Value::Keyword(PN_TYP, type), SharedValues::Value::Keyword(PN_RDET, m_renderDetail)});
    Pass(inherited::surfaceModels, face);
}

void StructureBuilder::FinishFace(Interface& face, Volume* block) {
    face.QuickSetToChildren(true);
    face.ApplyTransformation(true);
    if (block)
        face.AddVolume(block);
    face.AddVolume(SimObject::resources().defaultVolumeId);
    face.reflectOn = m_structure.reflect;
    face.transmitOn = m_structure.transmit;
    face.reflectRatio = m_structure.reflectRatio;
    face.transmitRatio = m_structure.transmitRatio;
    face.lossTable = &m_structure.responses();
    if (m_horizontal)
        face.renderWithParent = false;
}
