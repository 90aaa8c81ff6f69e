#include "engine/structures/BarrierBuilder.h"

#include "engine/geometry/Direction.h"
#include "engine/scene/OpticElement.h"
#include "engine/structures/SimulationResources.h"
#include "engine/surfaces/Interface.h"
#include "engine/surfaces/Volume.h"

#include <algorithm>
#include <cmath>

namespace {

// The barrier's parameters that its pieces inherit
constexpr eParamName powerLimits[] = {PN_TRCMIN, PN_SCLL};
constexpr eParamName appearance[] = {PN_SHOW, PN_WHOWAS, PN_COLOR, PN_BRGHT};
constexpr eParamName surfaceModels[] = {PN_BARREFMDL, PN_BARREFSPAR, PN_BARREFALPAR, PN_BARTRNMDL,
                                        PN_BARLOSMDL, PN_MED,        PN_BARDIFMDL,   PN_BARDIFANGDEP,
                                        PN_BARDIFEXP, PN_RAYGAP,     PN_DIFFANG};
constexpr eParamName thinLoss[] = {PN_THICKNESS};
constexpr eParamName pathLoss[] = {PN_VOLPROPMDL, PN_VOLPROPEXP};

constexpr eParamName rectangle[] = {PN_XMIN, PN_YMIN, PN_XMAX, PN_YMAX};

template <class T>
void Set(Component& piece, eParamName name, T value) {
    piece.SetQuickParameterValue(name, value, PU_NON, PM_ONE);
}

} // namespace

void BarrierBuilder::Build() {
    const eParamValue orientation = m_barrier.GetParameterValueOr(PN_ORIENTATION, PV_ORIENTATION_VERTICAL);
    m_horizontal = orientation == PV_ORIENTATION_HORIZONTAL;
    if (m_horizontal)
        BuildSlab();
    else if (orientation == PV_ORIENTATION_VERTICAL && m_barrier.points.size() >= 2)
        BuildWall();
}

void BarrierBuilder::ReadCommonSettings() {
    m_barrier.reflect = m_barrier.GetParameterValueOr(PN_REFLECT, true);
    m_barrier.transmit = m_barrier.GetParameterValueOr(PN_TRANSMIT, true);
    m_barrier.reflectRatio = m_barrier.GetParameterValueOr(PN_REFLECTRAT, 1.0);
    m_barrier.transmitRatio = m_barrier.GetParameterValueOr(PN_TRANSMITRAT, 1.0);
    m_barrier.medium = m_barrier.GetParameterValueOr(PN_MED, std::string());
    m_renderDetail = m_barrier.GetParameterValueOr(PN_RDET, PV_DETAIL_MEDIUM);
}

double BarrierBuilder::Length(eParamName name, double fallback) const {
    return m_barrier.GetParameterValueOr(name, fallback);
}

bool BarrierBuilder::IsThin(double thickness) const {
    return thickness == 0.0 || m_barrier.TestParameterValue(PN_BARLOSMDL, PV_LOSS_CONDUCT_THICKNESS);
}

void BarrierBuilder::Pass(std::span<const eParamName> names, Component& target) const {
    // The pieces go with the barrier, so they read its values rather than copy them.
    target.InheritParameters(m_barrier, names);
}

void BarrierBuilder::BuildWall() {
    ReadCommonSettings();
    m_base = Length(PN_BARBSE);
    m_barrier.barrierHeight = Length(PN_BARHGT);
    m_barrier.thickness = Length(PN_THICKNESS);
    for (std::size_t i = 1; i < m_barrier.points.size(); ++i) {
        const CoordQUICK from(*m_barrier.points[i - 1]);
        const CoordQUICK to(*m_barrier.points[i]);
        if (IsThin(m_barrier.thickness))
            BuildThinSegment(from, to);
        else if (from.x != to.x || from.y != to.y) // A block cannot be lined up with a single spot.
            BuildThickSegment(from, to, i);
    }
}

/// One surface, whose thickness acts only through its loss.
void BarrierBuilder::BuildThinSegment(const CoordQUICK& from, const CoordQUICK& to) {
    Interface& face = NewFace("face1", PV_TYPE_POINT_POINT_HEIGHT);
    Set(face, PN_BASE, m_base);
    Set(face, PN_HEIGHT, m_barrier.barrierHeight);
    Set(face, PN_BARLOSMDL, PV_LOSS_CONDUCT_THICKNESS);
    Pass(powerLimits, face);
    Pass(appearance, face);
    Pass(thinLoss, face);
    face.pointList = {from, to};
    FinishFace(face, nullptr);
}

/// Rays meet only the band of the sides; the top and the bottom are the outlines between which it runs.
void BarrierBuilder::BuildThickSegment(const CoordQUICK& from, const CoordQUICK& to, std::size_t number) {
    const double height = m_barrier.barrierHeight;
    const double length = from.diff(to);
    const VectorQUICK centre((from.x + to.x) / 2.0, (from.y + to.y) / 2.0, (from.z + to.z + height) / 2.0 + m_base);
    const VectorQUICK along(to.x - from.x, to.y - from.y, 0.0);
    Volume& block =
        NewBlock("barrierVol" + std::to_string(number), {centre, along, length, m_barrier.thickness, height});
    Set(block, PN_BASE, m_base);
    Set(block, PN_BARHGT, height);

    Interface& top = BuildFootprint("face1", from, to, m_base + height, block);
    Set(top, PN_BASE, m_base);
    Interface& bottom = BuildFootprint("face2", from, to, m_base, block);

    Interface& band = NewFace("guide", PV_TYPE_APERTURE_EXTEND);
    Set(band, PN_EXTLENGTH, length);
    Set(band, PN_SHAPRATIO1, 1.0);
    Set(band, PN_SHAPRATIO2, 1.0);
    Pass(powerLimits, band);
    band.SetGuideInterfaces_outer(&top, &bottom);
    band.halfReflection = true;
    FinishFace(band, &block);
}

Interface& BarrierBuilder::BuildFootprint(const char* name, const CoordQUICK& from, const CoordQUICK& to, double level,
                                          Volume& block) {
    Interface& face = NewFace(name, PV_TYPE_APERTURE_FUNCTION);
    Set(face, PN_WID, m_barrier.thickness);
    Set(face, PN_SHAPRATIO1, 1.0);
    Set(face, PN_SHAPRATIO2, 1.0);
    Set(face, PN_APSHAP, PV_APERTURE_POINTS_WIDTH);
    Set(face, PN_SURFSHAP, PV_SURFACE_FLAT);
    Set(face, PN_SURFOFFSET, level);
    Pass(powerLimits, face);
    face.pointList = {from, to};
    face.halfReflection = true;
    face.hitTestOff = true;
    FinishFace(face, &block);
    return face;
}

void BarrierBuilder::BuildSlab() {
    ReadCommonSettings();
    const double level = Length(PN_HEIGHT, 0.0);
    const double thickness = Length(PN_THICKNESS);
    if (IsThin(thickness))
        BuildThinSlab(level);
    else
        BuildThickSlab(level, thickness);
}

void BarrierBuilder::BuildThinSlab(double level) {
    const bool square = m_barrier.GetParameterp(PN_SIZ) != nullptr;
    Interface& face = NewFace("face1", square ? PV_TYPE_APERTURE_FUNCTION : PV_TYPE_POLYGON_FACE);
    if (square) {
        Set(face, PN_APSIZE, Length(PN_SIZ));
        Set(face, PN_APSHAP, PV_APERTURE_SQUARE);
    } else if (std::ranges::all_of(rectangle, [this](eParamName name) { return m_barrier.GetParameterp(name); })) {
        SetRectangle(face, level);
    }
    Set(face, PN_SURFSHAP, PV_SURFACE_FLAT);
    Set(face, PN_SURFOFFSET, level);
    Pass(appearance, face);
    Pass(thinLoss, face);
    FinishFace(face, nullptr);
}

void BarrierBuilder::BuildThickSlab(double level, double thickness) {
    // A ceiling grows upwards from its level, a floor downwards.
    const double farLevel = level > 0.0 ? level + thickness : level - thickness;
    const double xMin = Length(PN_XMIN, 0.0);
    const double xMax = Length(PN_XMAX, 0.0);
    const double yMin = Length(PN_YMIN, 0.0);
    const double yMax = Length(PN_YMAX, 0.0);
    const double xSide = std::abs(xMax - xMin);
    const double ySide = std::abs(yMax - yMin);
    const VectorQUICK centre((xMin + xMax) / 2.0, (yMin + yMax) / 2.0, (level + farLevel) / 2.0);
    const VectorQUICK longerAxis(xSide >= ySide, xSide < ySide, 0.0);
    Volume& block =
        NewBlock("barrierVol", {centre, longerAxis, std::abs(xSide - ySide), std::min(xSide, ySide), thickness});
    Set(block, PN_BARHGT, level);

    Interface& near = BuildSlabFace("face1", level, block);
    Interface& far = BuildSlabFace("face2", farLevel, block);
    Interface& band = NewFace("guide", PV_TYPE_APERTURE_EXTEND);
    Set(band, PN_EXTLENGTH, thickness);
    Pass(powerLimits, band);
    Pass(appearance, band);
    band.SetGuideInterfaces_outer(&near, &far);
    FinishFace(band, &block);
}

Interface& BarrierBuilder::BuildSlabFace(const char* name, double level, Volume& block) {
    Interface& face = NewFace(name, PV_TYPE_POLYGON_FACE);
    Set(face, PN_APSIZE, Length(PN_SIZ));
    Set(face, PN_SURFSHAP, PV_SURFACE_FLAT);
    Set(face, PN_SURFOFFSET, level);
    SetRectangle(face, level);
    Pass(powerLimits, face);
    Pass(appearance, face);
    face.halfReflection = true;
    FinishFace(face, &block);
    return face;
}

void BarrierBuilder::SetRectangle(Interface& face, double level) const {
    const double xMin = Length(PN_XMIN, 0.0);
    const double xMax = Length(PN_XMAX, 0.0);
    const double yMin = Length(PN_YMIN, 0.0);
    const double yMax = Length(PN_YMAX, 0.0);
    Set(face, PN_APSHAP, PV_APERTURE_POINT_POLYGON);
    face.pointList = {{xMin, yMin, level}, {xMin, yMax, level}, {xMax, yMax, level}, {xMax, yMin, level}};
}

Volume& BarrierBuilder::NewBlock(const std::string& name, const Block& block) {
    Volume& volume = *m_owner.NewStructureVolume();
    m_barrier.m_pieces.push_back({volume.GetSimObjectID(), &volume});
    volume.SetName(name);
    volume.SetMedium(SimObject::resources().GetMedium(m_barrier.medium));
    volume.lossTable = &m_barrier.responses();
    Set(volume, PN_VOLTYP, PV_VOLUME_HOMOGENEOUS);
    Set(volume, PN_OBJSHAP, PV_OBJECT_SEGMENT_BLOCK);
    Set(volume, PN_SIZ, block.length);
    Set(volume, PN_WID, block.width);
    Set(volume, PN_HEIGHT, block.height);
    Pass(pathLoss, volume);

    volume.centre = volume.CreateChild<Coordinates>(block.centre);
    volume.axis1 = volume.CreateChild<Direction>(0.0, 0.0, 1.0);
    volume.axis2 = volume.CreateChild<Direction>(block.along);
    volume.axis3 = volume.CreateChild<Direction>(-block.along.y, block.along.x, 0.0);
    volume.ApplyTransformation(true);
    volume.UpdateSize();
    return volume;
}

Interface& BarrierBuilder::NewFace(const char* name, eParamValue type) {
    Interface& face = *m_owner.NewStructureFace();
    m_barrier.m_pieces.push_back({face.GetSimObjectID(), &face});
    face.SetName(name);
    Set(face, PN_TYP, type);
    Set(face, PN_RDET, m_renderDetail);
    Pass(surfaceModels, face);
    return face;
}

void BarrierBuilder::FinishFace(Interface& face, Volume* block) {
    face.QuickSetToChildren(true);
    face.ApplyTransformation(true);
    if (block)
        face.AddVolume(block);
    face.AddVolume(SimObject::resources().defaultVolumeId);
    face.reflectOn = m_barrier.reflect;
    face.transmitOn = m_barrier.transmit;
    face.reflectRatio = m_barrier.reflectRatio;
    face.transmitRatio = m_barrier.transmitRatio;
    face.lossTable = &m_barrier.responses();
    // The barrier draws a slab itself.
    if (m_horizontal)
        face.renderWithParent = false;
}
