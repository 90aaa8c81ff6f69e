#include "engine/surfaces/Aperture.h"

#include "engine/geometry/Coordinates.h"
#include "engine/geometry/Direction.h"

namespace {

template <class T>
T* AddFramePart(Function& function, const char* name, const Vec3& value) {
    T* part = function.CreateChild<T>(value.x, value.y, value.z);
    part->SetName(name);
    return part;
}

void Assign(MatrixTemplate<double>& target, const Vec3& value) {
    target.SetValues(value.x, value.y, value.z);
}

} // namespace

Aperture::Aperture() {
    objTypeStr = "Aperture";
    hasLayout = true;
}

Aperture::Aperture(const Aperture& other)
    : Component(other), surfaceShape(other.surfaceShape), hasSurfaceShape(other.hasSurfaceShape), size(other.size),
      apertureShape(other.apertureShape), guideEdge(other.guideEdge) {
    if (other.shapeFunction)
        shapeFunction = AddChild(std::make_unique<Function>(*other.shapeFunction));
}

bool Aperture::Initialize() {
    SimObject::Initialize();
    EnsureFunction();
    return true;
}

void Aperture::EnsureFunction() {
    if (refPoint)
        return;
    if (!shapeFunction)
        shapeFunction = AddChild(std::make_unique<Function>());
    shapeFunction->Initialize();
    shapeFunction->SetType(FUNCTYPE_APERTURE);
    shapeFunction->SetGuideEdge(guideEdge);
    refPoint = AddFramePart<Coordinates>(*shapeFunction, framePointName, {});
    axisDir = AddFramePart<Direction>(*shapeFunction, frameAxisName, unitZ);
    axis2Dir = AddFramePart<Direction>(*shapeFunction, frameAxis2Name, unitX);
    axis3Dir = AddFramePart<Direction>(*shapeFunction, frameAxis3Name, unitY);
}

void Aperture::ChildrenRemoved() {
    Component::ChildrenRemoved();
    ForgetRemoved(shapeFunction);
    if (!shapeFunction) {
        refPoint = nullptr;
        axisDir = axis2Dir = axis3Dir = nullptr;
    }
}

bool Aperture::QuickSetToChildren(bool) {
    eParamValue shape = PV_NONE;
    if (!GetParameterValue(PN_APSHAP, shape))
        return false;
    EnsureFunction();
    const auto setShape = [this](eParamValue kind) {
        shapeFunction->SetParameterValue(PN_APSHAP, kind, PU_NON, PM_ONE);
    };
    if (shape == PV_APERTURE_CIRCLE) {
        setShape(PV_APERTURE_CIRCLE_3D);
        shapeFunction->SetParameterValue(PN_RAD, GetParameterValueOr(PN_SIZ, -1.0) / 2, PU_NON, PM_ONE);
    } else if (shape == PV_APERTURE_SQUARE) {
        setShape(PV_APERTURE_SQUARE_3D);
    } else if (shape == PV_APERTURE_POINTS_WIDTH || shape == PV_APERTURE_POINT_POLYGON) {
        setShape(shape);
        shapeFunction->outlinePoints = outlinePoints;
    }
    if (shape == PV_APERTURE_POINTS_WIDTH) {
        PassParameter(PN_WID, this, shapeFunction);
        FitFrameToStrip();
    }
    for (const eParamName passed : {PN_SIZ, PN_SHAPRATIO1, PN_SHAPRATIO2, PN_APSIZEIN, PN_APSIZEOUT, PN_RDET})
        PassParameter(passed, this, shapeFunction);
    shapeFunction->QuickSetToChildren(true);
    return true;
}

void Aperture::FitFrameToStrip() {
    if (outlinePoints.size() < 2)
        return;
    Assign(*axis2Dir, outlinePoints[0] - outlinePoints[1]);
    Assign(*axis3Dir, Cross(*axisDir, *axis2Dir));
    Vec3 sum;
    for (const Vec3& point : outlinePoints)
        sum = sum + point;
    Assign(*refPoint, sum / static_cast<double>(outlinePoints.size()));
}

bool Aperture::checkParams() {
    if (paramsUpToDate)
        return false;
    size = -1.0;
    apertureShape = PV_NONE;
    paramsUpToDate = GetParameterValue(PN_SIZ, size) && GetParameterValue(PN_APSHAP, apertureShape);
    return paramsUpToDate;
}

bool Aperture::HasExactPointSet() const {
    const eParamValue shape = GetParameterValueOr(PN_APSHAP, PV_NONE);
    return shape == PV_APERTURE_SQUARE || shape == PV_APERTURE_POINTS_WIDTH || shape == PV_APERTURE_SQUARE_3D ||
           shape == PV_APERTURE_POINT_POLYGON;
}

bool Aperture::SetShape(SurfaceShape* shape) {
    surfaceShape = shape;
    hasSurfaceShape = true;
    return true;
}

bool Aperture::SetGuideEdge(eApertureEdge edge) {
    guideEdge = edge;
    if (shapeFunction)
        shapeFunction->SetGuideEdge(edge);
    return true;
}

ApertureOutline Aperture::Outline() {
    return shapeFunction ? shapeFunction->Outline() : ApertureOutline();
}

bool Aperture::Distance(const Vec3& origin, const Vec3& direction, double& t, double tMin, double tMax) {
    return shapeFunction && shapeFunction->distance(origin, direction, t, tMin, tMax);
}

double Aperture::gap(const Vec3& point) {
    return shapeFunction ? shapeFunction->gap(point) : 1.0;
}

bool Aperture::GetNormal(const Vec3& point, DirQUICK& normal) {
    return shapeFunction && shapeFunction->GetNormal(point, normal);
}

bool Aperture::GetRenderPointSet(std::vector<Vec3>& points, std::vector<int>& indices) {
    return shapeFunction && shapeFunction->GetRenderPointSet(points, indices);
}

bool Aperture::GetMeshPointSet(std::vector<Vec3>& points) {
    return shapeFunction && shapeFunction->GetMeshPointSet(points);
}

bool Aperture::GetOutlinePointSet(std::vector<Vec3>& points) {
    return shapeFunction && shapeFunction->GetOutlinePointSet(points);
}

bool Aperture::FromXml(CElement* element) {
    if (!Component::FromXml(element))
        return false;
    EnsureFunction();
    return true;
}

bool Aperture::SetActions(int) {
    SetActionableName("Aperture");
    return true;
}

Action* Aperture::ReceiveAction(const std::string& idString, eActionSource source, int key) {
    Action* action = ActionAble::ReceiveAction(idString, source, key);
    if (shapeFunction)
        shapeFunction->ReceiveAction(idString, source, key);
    return action;
}

bool Aperture::Print() {
    statusLog_p() << "bool Aperture::Print()\n";
    SimObject::Print();
    return true;
}
