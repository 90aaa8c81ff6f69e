#include "engine/surfaces/Interface.h"

#include "engine/base/NumberText.h"
#include "engine/geometry/Array.h"
#include "engine/geometry/PointList.h"
#include "engine/geometry/Transformation.h"
#include "engine/propagation/Detection.h"
#include "engine/surfaces/Aperture.h"
#include "engine/surfaces/EarClipping.h"
#include "engine/surfaces/GuideBand.h"
#include "engine/surfaces/SurfaceModel.h"
#include "engine/surfaces/Volume.h"

namespace {

constexpr Rgb white = {1, 1, 1};
constexpr Rgb buildingGrey = {0.2, 0.2, 0.2};
constexpr Rgb labelBlue = {0, 0.8, 1};

Rgb ColorOf(const Interface& interface) {
    constexpr std::pair<eParamValue, Rgb> colors[] = {{PV_COLOR_ORANGE, {1, 0.5, 0}}, {PV_COLOR_OLIVE, {0.5, 0.5, 0}},
                                                      {PV_COLOR_RED, {1, 0, 0}},      {PV_COLOR_GREEN, {0, 1, 0}},
                                                      {PV_COLOR_BLUE, {0, 0, 1}},     {PV_COLOR_PURPLE, {1, 0, 1}}};
    Rgb color = white;
    for (const auto& [keyword, rgb] : colors) {
        if (interface.TestParameterValue(PN_COLOR, keyword))
            color = rgb;
    }
    const eParamNumber brightness = interface.GetParameterValueOr(PN_BRGHT, NUM_TENTHS_0_7);
    if (brightness >= NUM_TENTHS_0 && brightness <= NUM_TENTHS_1) {
        for (double& channel : color)
            channel *= Parameter::paramNumValues(brightness);
    }
    return color;
}

/// Vertices of one colour, on their way into a record.
struct Drawing {
    /// Returns the vertex's number.
    int Add(const Vec3& point) {
        points.push_back(point);
        return static_cast<int>(points.size()) - 1;
    }
    void AddFace(std::initializer_list<Vec3> corners, const Vec3& normal) {
        for (const Vec3& corner : corners)
            indices.push_back(Add(corner));
        normals.resize(points.size(), normal);
    }

    void Fill(ObjectRenderData& record, RenderType type, const Rgb& color) const {
        const int count = static_cast<int>(points.size());
        record.InitQuickLoadPoints(count, 3, 3, normals.empty() ? 0 : 3);
        for (int i = 0; i < count; ++i)
            record.QuickSetCoord(i, points[i].x, points[i].y, points[i].z);
        for (int i = 0; i < std::ssize(normals); ++i)
            record.QuickSetNormal(i, float(normals[i].x), float(normals[i].y), float(normals[i].z));
        record.QuickSetAllColors(float(color[0]), float(color[1]), float(color[2]));
        record.SetIndexRenderData({indices.begin(), indices.end()});
        record.SetType(type);
        record.SetFilled(type != RenderType::Lines);
        record.SetBlended(false);
    }

    std::vector<Vec3> points;
    std::vector<Vec3> normals; ///< Empty, or one per point.
    std::vector<int> indices;
};

bool DrawWall(Interface& interface, ObjectRenderData& record) {
    const auto& line = interface.pointList;
    if (line.size() < 2)
        return false;
    const Vec3 toFoot = interface.GetParameterValueOr(PN_BASE, 0.0) * unitZ;
    const Vec3 toTop = toFoot + interface.GetParameterValueOr(PN_HEIGHT, 0.1) * unitZ;
    Drawing drawing;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Vec3& from = line[i];
        const Vec3& to = line[(i + 1) % line.size()];
        drawing.AddFace({from + toTop, to + toTop, to + toFoot, from + toFoot},
                        Normalized(Cross(toFoot - toTop, from - to)));
    }
    drawing.Fill(record, RenderType::Quads, ColorOf(interface));
    return true;
}

bool DrawStrip(Interface& interface, ObjectRenderData& record) {
    const auto& line = interface.pointList;
    if (line.size() < 2)
        return false;
    const double width = interface.GetParameterValueOr(PN_WID, 0.1);
    const double height = interface.GetParameterValueOr(PN_HEIGHT, 0.0);
    Drawing drawing;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const Vec3 along = line[i] - line[i - 1];
        const Vec3 side = width / 2 * Normalized(Cross(unitZ, along));
        Vec3 normal = Normalized(Cross(along, side));
        if (normal.z < 0)
            normal = -normal;
        const Vec3 from = line[i - 1] + height * normal;
        const Vec3 to = line[i] + height * normal;
        drawing.AddFace({from + side, to + side, to - side, from - side}, normal);
    }
    drawing.Fill(record, RenderType::Quads, ColorOf(interface));
    return true;
}

/// The rings of a stepped lens show their refractive index.
void LabelRing(Interface& interface, ObjectRenderData& record) {
    double inner = 0.0;
    double outer = 0.0;
    if (!interface.GetParameterValue(PN_APSIZEIN, inner) || !interface.GetParameterValue(PN_APSIZEOUT, outer))
        return;
    std::string text = "n = ";
    for (const Volume* side : {interface.volume1, interface.volume2}) {
        if (side && side != Volume::Default()) {
            text += FormatGeneral(side->getRefIndex());
            break;
        }
    }
    const double size = (outer - inner) / 4;
    LabelList labels;
    AddLabel(labels, VectorQUICK(0, -(inner / 2 + size), interface.GetParameterValueOr(PN_SURFOFFSET, -1.0)), labelBlue,
             text, size);
    TransformPoints(labels, interface.GetGlobalTransformation());
    SetRecordLabels(record, labels);
}

bool DrawBoundedSurface(Interface& interface, ObjectRenderData& record) {
    if (!interface.aperture)
        return false;
    Aperture& aperture = *interface.aperture;
    const eParamValue style = interface.GetParameterValueOr(PN_WHOWAS, PV_SHOW_WIRE);
    const bool solid = style == PV_SHOW_SOLID;
    Drawing drawing;
    std::vector<Vec3> flat;
    if (solid ? !aperture.GetMeshPointSet(flat)
              : style != PV_SHOW_WIRE || !aperture.GetRenderPointSet(flat, drawing.indices))
        return true;
    const auto projected = ProjectOntoSurface(aperture, flat);
    if (!projected)
        return false;
    for (const Vec3& point : *projected) {
        if (solid)
            drawing.AddFace({point}, aperture.Outline().axis);
        else
            drawing.Add(point);
    }
    // Once a point has missed the surface, the indices no longer name the points they were made for.
    if (!solid && projected->size() != flat.size())
        return false;
    drawing.Fill(record, solid ? RenderType::Triangles : RenderType::Lines, ColorOf(interface));
    LabelRing(interface, record);
    return true;
}

bool DrawPolygon(Interface& interface, ObjectRenderData& record) {
    if (interface.pointList.size() < 2)
        return false;
    const Vec3 raise = interface.GetParameterValueOr(PN_HEIGHT, 0.0) * unitZ;
    Drawing drawing;
    for (const auto& [a, b, c] : ClipEars(interface.pointList, OutlineNormal(interface.pointList)))
        drawing.AddFace({a + raise, b + raise, c + raise},
                        {0, 0, Dot(Cross(b - a, c - a), a + raise) > 0 ? 1.0 : -1.0});
    drawing.Fill(record, RenderType::Triangles, ColorOf(interface));
    return true;
}

bool IsPartOfBuiltUpArea(const Interface& interface) {
    const auto* element = dynamic_cast<const Component*>(interface.GetParent());
    const eParamValue system = element ? element->GetParameterValueOr(PN_SYSTYP, PV_NONE) : PV_NONE;
    return system >= PV_TYPE_BUILDING && system <= PV_TYPE_RURAL_REGION;
}

bool DrawBand(Interface& interface, ObjectRenderData& record) {
    const GuideBand band = GuideBand::Between(interface.outerGuide1, interface.outerGuide2);
    const int corners = static_cast<int>(band.firstRim.size());
    if (corners == 0)
        return false;
    const bool solid = IsPartOfBuiltUpArea(interface);
    const int rings = std::max(band.RingCount(1), 1);
    Drawing drawing;
    for (int ring = 0; ring < rings; ++ring) {
        const double from = static_cast<double>(ring) / rings;
        const int ringStart = static_cast<int>(drawing.points.size());
        for (int q = 0; q < corners; ++q) {
            const int here = drawing.Add(band.At(from, q));
            if (solid) {
                drawing.Add(band.At(static_cast<double>(ring + 1) / rings, q));
                const int next = ringStart + 2 * ((q + 1) % corners);
                drawing.indices.insert(drawing.indices.end(), {next, next + 1, here + 1, here});
            } else if (ring > 0) {
                drawing.indices.insert(drawing.indices.end(),
                                       {here - 1, here, here, drawing.Add(band.At(from, q + 1))});
            }
        }
    }
    drawing.Fill(record, solid ? RenderType::AdditiveQuads : RenderType::Lines, solid ? buildingGrey : white);
    return true;
}

bool DrawClosedSurface(Interface& interface, ObjectRenderData& record) {
    const Aperture* frame = interface.aperture;
    if (!interface.surfaceArray || !frame || !frame->axisDir)
        return false;
    const double radius = interface.GetParameterValueOr(PN_SIZ, 1.0) / 2;
    const Vec3 toX = interface.GetParameterValueOr(PN_SHAPRATIO1, 1.0) * Vec3(*frame->axisDir);
    const Vec3 toY = interface.GetParameterValueOr(PN_SHAPRATIO2, 1.0) * Vec3(*frame->axis2Dir);
    const Vec3 toZ = interface.GetParameterValueOr(PN_SHAPRATIO3, 1.0) * Vec3(*frame->axis3Dir);
    const Transformation* sceneFromSurface = interface.GetGlobalTransformation();
    const ArrayPositions sphere = interface.surfaceArray->MakePositions().value_or(ArrayPositions());

    Drawing drawing;
    const auto add = [&](int position) {
        const Vec3 onSphere = radius * Normalized(sphere.positions[position]);
        const CoordQUICK point(Dot(toX, onSphere), Dot(toY, onSphere), Dot(toZ, onSphere));
        return drawing.Add(sceneFromSurface ? sceneFromSurface->TransformPoint(point) : point);
    };
    for (const triLink& triangle : sphere.triangles) {
        const int a = add(triangle.vertexA);
        const int b = add(triangle.vertexB);
        const int c = add(triangle.vertexC);
        drawing.indices.insert(drawing.indices.end(), {a, b, b, c, c, a});
    }
    drawing.Fill(record, RenderType::Lines, white);
    return true;
}

bool DrawModel(Interface& interface, ObjectRenderData& record) {
    if (interface.model)
        interface.model->ToRenderData(&record);
    return true;
}

constexpr std::pair<eParamValue, bool (*)(Interface&, ObjectRenderData&)> drawers[] = {
    {PV_TYPE_POINT_POINT_HEIGHT, DrawWall},
    {PV_TYPE_POINT_POINT_WIDTH, DrawStrip},
    {PV_TYPE_APERTURE_FUNCTION, DrawBoundedSurface},
    {PV_TYPE_POLYGON_FACE, DrawPolygon},
    {PV_TYPE_APERTURE_EXTEND, DrawBand},
    {PV_TYPE_CLOSED_SURFACE, DrawClosedSurface},
    {PV_TYPE_3D_MODEL, DrawModel},
};

} // namespace

bool Interface::ToRenderData(ObjectRenderData* record) {
    if (detection)
        detection->Evaluate();
    record->renderGroup = RenderGroup::Structures;
    SimObject::ToRenderData(record);
    eParamValue type = PV_NONE;
    if (!GetParameterValue(PN_TYP, type) || GetParameterValueOr(PN_SHOW, PV_TRUE) != PV_TRUE)
        return false;
    show = true;
    for (const auto& [drawnType, draw] : drawers) {
        if (type == drawnType && !draw(*this, *record))
            return false;
    }
    record->SetSimRenderID(GetRenderID());
    record->SetMouseSensitive(true);
    record->SetUnderMouse(false);
    return true;
}

bool Interface::ToRenderData(ObjectRenderList* records) {
    AppendOwnRecord(*this, *records);
    SimObject::ToRenderData(records);
    return true;
}
