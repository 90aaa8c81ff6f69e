#include "engine/surfaces/SurfaceFunction.h"

#include "engine/geometry/Coordinates.h"
#include "engine/geometry/Direction.h"
#include "engine/surfaces/Aperture.h"
#include "engine/surfaces/SurfaceShape.h"

namespace {

constexpr const char* profileName = "surfaceFunction";

void LogSlope(const PlacedSurface& surface, const Vec3& point) {
    Logging& log = ParvoBase::statusLog_p();
    const Vec3 offset = point - surface.refPoint;
    const double fromAxis = Length(PerpendicularPart(offset, surface.axis));
    log << "radial.getLength() = " << fromAxis << "\n";
    log << "axial.getLength() = " << std::abs(Dot(offset, surface.axis)) << "\n";
    log << "radDistance = " << fromAxis << "\n";
    if (!surface.profile->HasDerivative(1))
        log << "function.functionOf() failed\n";
    else if (const UpToTwo slopes = surface.profile->Derivatives(1, fromAxis); !slopes.empty())
        log << "slope = " << *slopes.begin() << "\nadding point: \n";
}

} // namespace

SurfaceFunction::SurfaceFunction() {
    objTypeStr = "SurfaceFunction";
    hasLayout = true;
}

SurfaceFunction::SurfaceFunction(const SurfaceFunction& other) : Component(other) {}

bool SurfaceFunction::Initialize() {
    SimObject::Initialize();
    AddMissingParts();
    SetParameterValue(PN_COORDSYS, PV_COORDS_CYLINDRICAL, PU_NON, PM_ONE);
    SetParameterValue(PN_FUNCPARCNT, 1, PU_NON, PM_ONE);
    SetParameterValue(FUNCPAR, PV_FUNCPAR_RADIUS, PU_NON, PM_ONE);
    return true;
}

void SurfaceFunction::AddMissingParts() {
    if (!function) {
        function = CreateChild<Function>();
        function->SetType(FUNCTYPE_SURFACE);
        function->SetName(profileName);
    }
    if (!GetChildNamed(framePointName))
        CreateChild<Coordinates>(0.0, 0.0, 0.0)->SetName(framePointName);
    if (!GetChildNamed(frameAxisName))
        CreateChild<Direction>(0.0, 0.0, 1.0)->SetName(frameAxisName);
}

void SurfaceFunction::ChildrenRemoved() {
    Component::ChildrenRemoved();
    ForgetRemoved(function);
    ForgetRemoved(refPoint);
    ForgetRemoved(axisDir);
    paramsUpToDate = false;
}

bool SurfaceFunction::checkParams() {
    if (paramsUpToDate)
        return false;
    GetParameterValue(PN_COORDSYS, coordSystem);
    GetParameterValue(PN_FUNCPARCNT, functionParCount);
    GetParameterValue(FUNCPAR, functionParameter);
    m_interfaceType = GetParameterValueOr(PN_TYP, PV_NONE);
    m_size = GetParameterValueOr(PN_SIZ, 1.0);
    m_ratios = {GetParameterValueOr(PN_SHAPRATIO1, 1.0), GetParameterValueOr(PN_SHAPRATIO2, 1.0),
                GetParameterValueOr(PN_SHAPRATIO3, 1.0)};
    refPoint = dynamic_cast<Coordinates*>(GetChildNamed(framePointName));
    axisDir = dynamic_cast<Direction*>(GetChildNamed(frameAxisName));
    if (!refPoint || !axisDir) {
        statusLog_p() << (refPoint ? "axis" : "point") << " not found .. fail\n";
        return false;
    }
    paramsUpToDate = true;
    return true;
}

PlacedSurface SurfaceFunction::Placed() {
    checkParams();
    PlacedSurface surface;
    if (!function || !refPoint || !axisDir)
        return surface;
    if (coordSystem == PV_COORDS_SPHERICAL)
        surface.form = PlacedSurface::Form::Closed;
    else if (coordSystem == PV_COORDS_CYLINDRICAL && functionParCount == 1 && functionParameter == PV_FUNCPAR_RADIUS)
        surface.form = PlacedSurface::Form::Revolved;
    surface.profile = &function->Profile();
    surface.refPoint = *refPoint;
    surface.axis = *axisDir;
    surface.size = m_size;
    surface.ratios = m_ratios;
    if (surface.profile->shapeKind == PV_SURFACE_SPHERICAL) {
        const auto* shape = dynamic_cast<const SurfaceShape*>(GetParent());
        if (const Aperture* aperture = shape ? shape->aperture : nullptr; aperture && aperture->axisDir)
            surface.ellipsoidAxes = {*aperture->axis2Dir, *aperture->axis3Dir, *aperture->axisDir};
    }
    return surface;
}

bool SurfaceFunction::Intersect(std::span<const Vec3> starts, const Vec3& direction, std::vector<Vec3>& points,
                                const LineRange& range) {
    const PlacedSurface surface = Placed();
    for (const Vec3& start : starts) {
        for (const double t : surface.Crossings(start, direction, range))
            points.push_back(start + t * direction);
    }
    return !points.empty();
}

bool SurfaceFunction::Intersect(const Vec3& start, const Vec3& direction, std::vector<Vec3>& points,
                                const LineRange& range) {
    return Intersect(std::span(&start, 1), direction, points, range);
}

bool SurfaceFunction::Intersect(const Vec3& start, const Vec3& direction, Vec3& point, const LineRange& range) {
    const UpToTwo crossings = Placed().Crossings(start, direction, range);
    if (crossings.empty())
        return false;
    point = start + std::ranges::min(crossings, {}, [](double t) { return std::abs(t); }) * direction;
    return true;
}

double SurfaceFunction::TestDistance(const Vec3& start, const Vec3& direction, double reach) {
    const UpToTwo crossings = Placed().Crossings(start, direction, {.reach = reach});
    statusLog_p() << "SurfaceFunction::Intersect() .. done" << (crossings.empty() ? " - failed\n" : "\n");
    double nearest = noHit;
    for (const double t : crossings) {
        if (t >= surfaceEpsilon && (nearest == noHit || t < nearest))
            nearest = t;
    }
    return nearest;
}

double SurfaceFunction::TestDistance(const Vec3& point) {
    const PlacedSurface surface = Placed();
    if (surface.form != PlacedSurface::Form::Closed || surface.profile->shapeKind != PV_SURFACE_SPHERICAL)
        return noHit;
    return Length(point - surface.refPoint) - surface.profile->radius;
}

bool SurfaceFunction::GetNormal(const Vec3& point, DirQUICK& normal) {
    statusLog_p() << "SurfaceFunction::GetNormal()\n";
    const LogIndent indent(statusLog_p());
    const PlacedSurface surface = Placed();
    const bool revolved = surface.form == PlacedSurface::Form::Revolved && m_interfaceType == PV_TYPE_APERTURE_FUNCTION;
    const bool closed = surface.form == PlacedSurface::Form::Closed && m_interfaceType == PV_TYPE_CLOSED_SURFACE;
    if (!revolved && !closed)
        return false;
    if (revolved)
        LogSlope(surface, point);
    const auto found = surface.Normal(point);
    if (found)
        normal = found->AsDirection();
    return found || (closed && surface.profile->shapeKind == PV_SURFACE_CUBE);
}

bool SurfaceFunction::QuickSetToChildren(bool) {
    AddMissingParts();
    const auto set = [this](eParamName parameterName, auto value, int index = noIndex) {
        function->SetParameterValue(parameterName, value, PU_NON, PM_ONE, index);
    };
    if (eParamValue shape = PV_NONE; GetParameterValue(PN_SURFSHAP, shape))
        set(PN_SURFSHAP, shape);
    set(PN_CIN, 0.0);
    for (const eParamName passed : {PN_RAD, PN_OFFSET, PN_FLEN, PN_EXTLENGTH}) {
        if (double value = 0.0; GetParameterValue(passed, value))
            set(passed, value);
    }
    const double radius = GetParameterValueOr(PN_RAD, 0.0);
    if (double side = 1.0; GetParameterValue(PN_MULT, side)) {
        set(PN_2DVSGN, side);
        if (double offset = 0.0; GetParameterp(PN_RAD) && GetParameterValue(PN_OFFSET, offset))
            set(PN_COUT, side * radius + offset);
    }
    // The paraboloid whose radius of curvature at the vertex is `radius`.
    if (GetParameterp(PN_FLEN) && radius != 0.0)
        set(PN_COEFF, 1 / (2 * radius), 2);
    function->SetQuickParameterValue(PN_RDET, GetParameterValueOr(PN_RDET, PV_DETAIL_MEDIUM), PU_NON, PM_ONE);
    function->SetQuickParameterValue(PN_COORDSYS, GetParameterValueOr(PN_COORDSYS, PV_COORDS_CYLINDRICAL), PU_NON,
                                     PM_ONE);
    return false;
}

template <class T>
bool SurfaceFunction::LoadFramePart(const char* partName) {
    T* part = nullptr;
    const bool loaded = LoadPointerFromMap(&part, partName);
    if (loaded)
        part->SetName(partName);
    else if (part)
        RemoveChild(part, true);
    return loaded;
}

bool SurfaceFunction::FromXml(CElement* element) {
    Empty();
    const bool loaded = Component::FromXml(element);
    const bool hasPoint = loaded && LoadFramePart<Coordinates>(framePointName);
    const bool hasAxis = loaded && LoadFramePart<Direction>(frameAxisName);
    AddMissingParts();
    if (!loaded)
        return false;
    const bool hasProfile = TakeFiledElement(profileName) != nullptr;
    for (const char* type : {"CoordinateSystem", "FunctionParCount", "FunctionParameter"}) {
        auto parameter = std::make_unique<Parameter>();
        if (CElement* filed = TakeFiledElement(type); filed && parameter->FromXml(filed))
            AddQuickParameter(AddParameter(std::move(parameter)));
    }
    QuickSetToChildren(true);
    return hasPoint && hasAxis && hasProfile;
}

bool SurfaceFunction::SetActions(int) {
    SetActionableName("SurfaceFunction");
    return true;
}

Action* SurfaceFunction::ReceiveAction(const std::string& idString, eActionSource source, int key) {
    statusLog_p() << "SurfaceFunction .. received action: " << idString << "\n";
    return ActionAble::ReceiveAction(idString, source, key);
}

bool SurfaceFunction::Print() {
    statusLog_p() << "bool SurfaceFunction::Print()\n";
    const LogIndent indent(statusLog_p());
    SimObject::Print();
    return true;
}
