#include "engine/structures/BarrierBuilder.h"

#include "engine/scene/OpticElement.h"
#include "engine/surfaces/Interface.h"
#include "engine/surfaces/Volume.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

void BarrierBuilder::Build() {
    const WallReadings read = Read();
    m_horizontal = read.orientation == PV_ORIENTATION_HORIZONTAL;
    if (m_horizontal)
        BuildSlab();
    else if (read.orientation == PV_ORIENTATION_VERTICAL && m_barrier.points.size() >= 2)
        BuildWall(read);
}

WallReadings BarrierBuilder::Read() {
    // Values given in one step are never changed in place, so the same source reads as the wall before read it.
    WallReadings& kept = m_owner.lastWallReadings;
    const std::uint64_t source = m_barrier.GivenValuesSource();
    if (source != 0 && kept.source == source)
        return kept;
    WallReadings read;
    read.source = source;
    read.orientation = m_barrier.GetParameterValueOr(PN_ORIENTATION, PV_ORIENTATION_VERTICAL);
    if (read.orientation == PV_ORIENTATION_VERTICAL) {
        ReadCommonSettings();
        read.reflect = m_structure.reflect;
        read.transmit = m_structure.transmit;
        read.reflectRatio = m_structure.reflectRatio;
        read.transmitRatio = m_structure.transmitRatio;
        read.renderDetail = m_renderDetail;
        read.base = Length(PN_BARBSE);
        read.height = Length(PN_BARHGT);
        read.thickness = Length(PN_THICKNESS);
        read.thin = IsThin(read.thickness);
    }
    kept = read;
    return read;
}

bool BarrierBuilder::IsThin(double thickness) const {
    return thickness == 0.0 || m_barrier.TestParameterValue(PN_BARLOSMDL, PV_LOSS_CONDUCT_THICKNESS);
}

void BarrierBuilder::BuildWall(const WallReadings& read) {
    m_structure.reflect = read.reflect;
    m_structure.transmit = read.transmit;
    m_structure.reflectRatio = read.reflectRatio;
    m_structure.transmitRatio = read.transmitRatio;
    m_renderDetail = read.renderDetail;
    m_base = read.base;
    m_barrier.barrierHeight = read.height;
    m_barrier.thickness = read.thickness;
    for (std::size_t i = 1; i < m_barrier.points.size(); ++i) {
        const CoordQUICK from(*m_barrier.points[i - 1]);
        const CoordQUICK to(*m_barrier.points[i]);
        if (read.thin)
            BuildThinSegment(from, to);
        else
            BuildThickSegment(from, to, i, {m_base, m_barrier.barrierHeight, m_barrier.thickness});
    }
}

namespace {

/// What a thin wall's face reads from the wall once its shape is shared: the power limits, the looks and the
/// thickness, in that order. One list, so that each of a building's faces takes them in one step rather than three.
constexpr auto thinFacePassed = [] {
    std::array<eParamName,
               std::size(inherited::powerLimits) + std::size(inherited::appearance) + std::size(inherited::thinLoss)>
        names{};
    auto next = std::ranges::copy(inherited::powerLimits, names.begin()).out;
    next = std::ranges::copy(inherited::appearance, next).out;
    std::ranges::copy(inherited::thinLoss, next);
    return names;
}();

} // namespace

/// One surface, whose thickness acts only through its loss.
void BarrierBuilder::BuildThinSegment(const CoordQUICK& from, const CoordQUICK& to) {
    // The three values shared here and those passed on.
    constexpr std::size_t alsoInherited = 3 + std::size(thinFacePassed);
    Interface& face = StartFace("face1", newFaceInherited + alsoInherited);
    // Every step below reads only the shared values, which stay as they are once made, and the wall's values, which
    // the source names: the base, the height and the render detail are read from them too (see Read). So the face
    // of a wall given the same values as the thin wall built last takes what that one's face was given.
    KeptThinFace& kept = m_owner.lastThinFace;
    const std::uint64_t source = m_barrier.GivenValuesSource();
    if (source == 0 || kept.source != source || !face.InheritKept(kept.values)) {
        TypeFace(face, PV_TYPE_POINT_POINT_HEIGHT);
        Share(face, {SharedValues::Value::Number(PN_BASE, m_base),
                     SharedValues::Value::Number(PN_HEIGHT, m_barrier.barrierHeight)});
        Share(face, PN_BARLOSMDL, PV_LOSS_CONDUCT_THICKNESS);
        Pass(thinFacePassed, face);
        kept.source = source != 0 && face.KeepInherited(kept.values) ? source : 0;
    }
    face.pointList = {from, to};
    FinishFace(face, nullptr);
}

void BarrierBuilder::BuildSlab() {
    ReadCommonSettings();
    const double level = Length(PN_HEIGHT, 0.0);
    const double thickness = Length(PN_THICKNESS);
    if (IsThin(thickness))
        BuildThinSlab(level, inherited::thinLoss);
    else
        BuildThickSlab(level, thickness);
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
    BuildSlabGuide(near, far, thickness, block);
}

Interface& BarrierBuilder::BuildSlabFace(const char* name, double level, Volume& block) {
    Interface& face = NewFace(name, PV_TYPE_POLYGON_FACE);
    Set(face, PN_APSIZE, Length(PN_SIZ));
    Set(face, PN_SURFSHAP, PV_SURFACE_FLAT);
    Set(face, PN_SURFOFFSET, level);
    SetRectangle(face, level);
    Pass(inherited::powerLimits, face);
    Pass(inherited::appearance, face);
    face.halfReflection = true;
    FinishFace(face, &block);
    return face;
}
