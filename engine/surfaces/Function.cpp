#include "engine/surfaces/Function.h"

#include "engine/geometry/Coordinates.h"
#include "engine/geometry/Direction.h"
#include "engine/geometry/PointList.h"

namespace {

bool IsRadialMode(eParamValue coordSystem, int parameterCount, eParamValue parameter) {
    return coordSystem == PV_COORDS_CYLINDRICAL && parameterCount == 1 && parameter == PV_FUNCPAR_RADIUS;
}

} // namespace

Function::Function() {
    objTypeStr = "Function";
    hasLayout = true;
}

Function::Function(const Function& other)
    : Component(other), functionType(other.functionType), renderDetail(other.renderDetail) {
    m_profile.coefficientSign = other.m_profile.coefficientSign;
    m_profile.maxPower = other.m_profile.maxPower;
    m_outline.guideEdge = other.m_outline.guideEdge;
}

bool Function::SetType(eFunctionType type) {
    functionType = type;
    return true;
}

bool Function::SetGuideEdge(eApertureEdge edge) {
    m_outline.guideEdge = edge;
    return true;
}

bool Function::checkParams() {
    if (paramsUpToDate)
        return false;
    shapeKind = m_profile.shapeKind = PV_NONE;
    GetParameterValue(PN_RDET, renderDetail);
    m_outline.steps = OutlineSteps::ForDetail(renderDetail);

    const bool isProfile = GetParameterValue(PN_SURFSHAP, shapeKind);
    if (isProfile && !ReadProfile())
        return false;
    const bool isOutline = GetParameterValue(PN_APSHAP, shapeKind);
    if (isOutline && !ReadOutline())
        return false;
    const bool isLayout = GetParameterValue(PN_LAY, shapeKind);
    if (isLayout && shapeKind == PV_LAYOUT_SINGLE) {
        refPoint = dynamic_cast<Coordinates*>(GetChildNamed(framePointName));
        if (!refPoint)
            return false;
    }
    paramsUpToDate = isProfile || isOutline || isLayout;
    return true;
}

bool Function::ReadProfile() {
    SurfaceProfile& profile = m_profile;
    profile.shapeKind = shapeKind;
    profile.offset = GetParameterValueOr(PN_OFFSET, 0.0);
    if (shapeKind == PV_SURFACE_POLYNOMIAL) {
        profile.coefficientSign = GetParameterValueOr(PN_2DVSGN, 1);
        profile.terms.clear();
        for (int occurrence = 1; occurrence <= GetCount(PN_COEFF); ++occurrence) {
            Parameter* parameter = GetParameterOcurrencep(PN_COEFF, occurrence);
            double coefficient = 0.0;
            if (!parameter || !parameter->getValue(&coefficient))
                return false;
            profile.terms.push_back({coefficient, parameter->GetIndex()});
            profile.maxPower = std::max(profile.maxPower, parameter->GetIndex());
        }
    } else if (shapeKind == PV_SURFACE_SPHERICAL) {
        profile.radius = profile.centreIn = profile.centreOut = -1.0;
        profile.branchSign = 0.0;
        if (!GetParameterValue(PN_RAD, profile.radius) || !GetParameterValue(PN_CIN, profile.centreIn) ||
            !GetParameterValue(PN_COUT, profile.centreOut))
            return false;
        profile.coefficientSign = profile.centreOut > 0 ? 1 : -1;
        return GetParameterValue(PN_2DVSGN, profile.branchSign);
    }
    return true;
}

bool Function::ReadOutline() {
    ApertureOutline& outline = m_outline;
    if (shapeKind == PV_APERTURE_CIRCLE_3D || shapeKind == PV_APERTURE_SQUARE_3D) {
        const bool circle = shapeKind == PV_APERTURE_CIRCLE_3D;
        if (circle)
            statusLog_p() << "shape = Circle3d\n";
        if (!GetParameterValue(PN_SIZ, outline.size))
            return false;
        outline.radius = GetParameterValueOr(PN_RAD, outline.size / 2);
        outline.ratio1 = GetParameterValueOr(PN_SHAPRATIO1, 1.0);
        outline.ratio2 = GetParameterValueOr(PN_SHAPRATIO2, 1.0);
        if (!ReadFrame())
            return false;
        statusLog_p() << (circle ? "radius = " : "size = ") << (circle ? outline.radius : outline.size) << "\n";
    } else if (shapeKind == PV_APERTURE_POINTS_WIDTH) {
        if (!GetParameterValue(PN_WID, outline.width) || !ReadFrame())
            return false;
    }
    outline.sizeInner = GetParameterValueOr(PN_APSIZEIN, ApertureOutline::noRingSize);
    outline.sizeOuter = GetParameterValueOr(PN_APSIZEOUT, ApertureOutline::noRingSize);
    return true;
}

bool Function::ReadFrame() {
    refPoint = dynamic_cast<Coordinates*>(GetChildNamed(framePointName));
    axisDir = dynamic_cast<Direction*>(GetChildNamed(frameAxisName));
    axis2Dir = dynamic_cast<Direction*>(GetChildNamed(frameAxis2Name));
    axis3Dir = dynamic_cast<Direction*>(GetChildNamed(frameAxis3Name));
    return refPoint && axisDir;
}

const SurfaceProfile& Function::Profile() {
    static const SurfaceProfile none;
    checkParams();
    return functionType == FUNCTYPE_SURFACE ? m_profile : none;
}

ApertureOutline Function::Outline() {
    checkParams();
    const bool hasFrame = refPoint && axisDir && axis2Dir && axis3Dir;
    if (functionType != FUNCTYPE_APERTURE || (!hasFrame && shapeKind != PV_APERTURE_POINT_POLYGON))
        return {};
    ApertureOutline outline = m_outline;
    outline.shape = shapeKind;
    outline.points = outlinePoints;
    if (hasFrame) {
        outline.centre = *refPoint;
        outline.axis = *axisDir;
        outline.axis2 = *axis2Dir;
        outline.axis3 = *axis3Dir;
    }
    return outline;
}

bool Function::functionOf(double x, std::vector<double>& values) {
    const SurfaceProfile& profile = Profile();
    const UpToTwo found = profile.Values(x);
    if (profile.shapeKind == PV_SURFACE_POLYNOMIAL)
        statusLog_p() << "Function::functionOf() .. returnValue = " << *found.begin() - profile.offset << "\n";
    values.insert(values.end(), found.begin(), found.end());
    return found.size() == 1;
}

bool Function::derivativeOf(int order, double x, std::vector<double>& values) {
    const UpToTwo found = Profile().Derivatives(order, x);
    values.insert(values.end(), found.begin(), found.end());
    return Profile().HasDerivative(order);
}

bool Function::functionOf(const Vec3& point, std::vector<double>& values) {
    statusLog_p() << "Function::functionOf()\n";
    const auto coordinate = Outline().Coordinate(point);
    if (!coordinate)
        return false;
    if (shapeKind == PV_APERTURE_CIRCLE_3D)
        statusLog_p() << "res = " << *coordinate << "\n";
    values.push_back(*coordinate);
    return *coordinate > 0.0 && *coordinate < 1.0;
}

bool Function::functionOf(double x, std::vector<Vec3>& positions) {
    checkParams();
    statusLog_p() << "Function::functionOf() .. in1 = " << x << "\n";
    if (shapeKind == PV_LAYOUT_SINGLE && refPoint)
        positions.push_back(*refPoint);
    return true;
}

bool Function::contains(const Vec3& point) {
    return Outline().Contains(point);
}

double Function::gap(const Vec3& point) {
    const auto coordinate = Outline().Coordinate(point);
    return coordinate ? *coordinate - 1.0 : 1.0;
}

bool Function::GetNormal(const Vec3& point, DirQUICK& normal) {
    const ApertureOutline outline = Outline();
    const auto found = outline.Normal(point);
    if (found)
        normal = found->AsDirection();
    return found || outline.shape == PV_APERTURE_POINTS_WIDTH;
}

bool Function::GetRenderPointSet(std::vector<Vec3>& points, std::vector<int>& indices) {
    return Outline().RenderPoints(points, indices);
}

bool Function::GetMeshPointSet(std::vector<Vec3>& points) {
    const ApertureOutline outline = Outline();
    if (outline.shape == PV_APERTURE_SQUARE_3D || outline.shape == PV_APERTURE_POINTS_WIDTH)
        statusLog_p() << "Function::GetPointSet() .. inside\n";
    return outline.MeshPoints(points);
}

bool Function::GetOutlinePointSet(std::vector<Vec3>& points) {
    const ApertureOutline outline = Outline();
    if (outline.shape == PV_APERTURE_CIRCLE_3D) {
        if (!GetParameterp(PN_RAD))
            return false;
        statusLog_p() << "Function::GetPointSet() .. inside\n";
    }
    return outline.OutlinePoints(points);
}

bool Function::distance(const Vec3& origin, const Vec3& direction, double& t, double tMin, double tMax,
                        const Coordinates* surfacePoint, const Direction* surfaceNormal, eParamValue coordSystem,
                        int parameterCount, eParamValue parameter) {
    if (const auto toWall = Outline().WallDistance(origin, direction, tMin, tMax)) {
        t = *toWall;
        return true;
    }
    const SurfaceProfile& profile = Profile();
    if (profile.shapeKind != PV_SURFACE_FLAT || !IsRadialMode(coordSystem, parameterCount, parameter) ||
        !surfacePoint || !surfaceNormal)
        return false;
    const Vec3 normal = *surfaceNormal;
    const double approach = Dot(direction, normal);
    if (approach == 0.0)
        return false;
    t = (profile.offset - Dot(origin - Vec3(*surfacePoint), normal)) / approach;
    return true;
}

bool Function::hasQuickDistanceFunc(eParamValue coordSystem, int parameterCount, eParamValue parameter) {
    const SurfaceProfile& profile = Profile();
    return IsRadialMode(coordSystem, parameterCount, parameter) &&
           (profile.shapeKind == PV_SURFACE_FLAT || profile.shapeKind == PV_SURFACE_SPHERICAL ||
            (profile.shapeKind == PV_SURFACE_POLYNOMIAL && profile.maxPower <= 2));
}

bool Function::Empty() {
    m_profile.terms.clear();
    return Component::Empty();
}

void Function::ChildrenRemoved() {
    Component::ChildrenRemoved();
    ForgetRemoved(refPoint);
    ForgetRemoved(axisDir);
    ForgetRemoved(axis2Dir);
    ForgetRemoved(axis3Dir);
}

void SetInvisibleRecord(ObjectRenderData& record, int renderId) {
    record.SetType(RenderType::Lines);
    record.SetSimRenderID(renderId);
    record.SetFilled(false);
    record.SetMouseSensitive(true);
    record.SetUnderMouse(false);
}

bool Function::ToRenderData(ObjectRenderData* record) {
    SimObject::ToRenderData(record);
    SetInvisibleRecord(*record, GetRenderID());
    return true;
}

bool Function::ToRenderData(ObjectRenderList* records) {
    AppendOwnRecord(*this, *records);
    SimObject::ToRenderData(records);
    return true;
}

bool Function::SetActions(int) {
    SetActionableName("Function");
    return true;
}

Action* Function::ReceiveAction(const std::string& idString, eActionSource source, int key) {
    statusLog_p() << "Function .. received action: " << idString << "\n";
    return ActionAble::ReceiveAction(idString, source, key);
}
