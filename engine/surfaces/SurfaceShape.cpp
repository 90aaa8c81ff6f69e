#include "engine/surfaces/SurfaceShape.h"

SurfaceShape::SurfaceShape() {
    objTypeStr = "SurfaceShape";
    hasLayout = true;
}

bool SurfaceShape::Initialize() {
    SimObject::Initialize();
    EnsureSurface();
    return true;
}

SurfaceFunction& SurfaceShape::EnsureSurface() {
    if (!surface)
        surface = CreateChild<SurfaceFunction>();
    return *surface;
}

void SurfaceShape::ChildrenRemoved() {
    Component::ChildrenRemoved();
    ForgetRemoved(surface);
}

bool SurfaceShape::SetAperture(Aperture* bounding) {
    aperture = bounding;
    return true;
}

bool SurfaceShape::HasExactPointSet() const {
    const eParamValue kind = GetParameterValueOr(PN_SURFSHAP, PV_NONE);
    return kind == PV_SURFACE_FLAT || kind == PV_SURFACE_CUBE;
}

bool SurfaceShape::Intersect(std::span<const Vec3> starts, const Vec3& direction, std::vector<Vec3>& points,
                             const LineRange& range) {
    return surface && surface->Intersect(starts, direction, points, range);
}

bool SurfaceShape::Intersect(const Vec3& start, const Vec3& direction, std::vector<Vec3>& points,
                             const LineRange& range) {
    return surface && surface->Intersect(start, direction, points, range);
}

bool SurfaceShape::Intersect(const Vec3& start, const Vec3& direction, Vec3& point, const LineRange& range) {
    return surface && surface->Intersect(start, direction, point, range);
}

double SurfaceShape::TestDistance(const Vec3& start, const Vec3& direction, double reach) {
    return surface ? surface->TestDistance(start, direction, reach) : noHit;
}

double SurfaceShape::TestDistance(const Vec3& point) {
    return surface ? surface->TestDistance(point) : noHit;
}

bool SurfaceShape::GetNormal(const Vec3& point, DirQUICK& normal) {
    statusLog_p() << "SurfaceShape::GetNormal()\n";
    bool found = false;
    {
        const LogIndent indent(statusLog_p());
        found = surface && surface->GetNormal(point, normal);
    }
    statusLog_p() << "SurfaceShape::GetNormal() done\n";
    return found;
}

bool SurfaceShape::QuickSetToChildren(bool) {
    SurfaceFunction& target = EnsureSurface();
    const auto passOr = [&](eParamName parameterName, auto fallback) {
        target.SetQuickParameterValue(parameterName, GetParameterValueOr(parameterName, fallback), PU_NON, PM_ONE);
    };
    const auto passPresent = [&](eParamName parameterName, auto fallback) {
        if (GetParameterp(parameterName))
            passOr(parameterName, fallback);
    };
    passPresent(PN_SURFSHAP, PV_NONE);
    passPresent(PN_TYP, PV_NONE);
    passPresent(PN_MULT, NUM_SIGN_1);
    for (const eParamName length : {PN_RAD, PN_OFFSET, PN_FLEN, PN_EXTLENGTH})
        passPresent(length, 0.0);
    passOr(PN_RDET, PV_DETAIL_MEDIUM);
    passOr(PN_COORDSYS, PV_COORDS_CYLINDRICAL);
    for (const eParamName scale : {PN_SIZ, PN_SHAPRATIO1, PN_SHAPRATIO2, PN_SHAPRATIO3})
        passOr(scale, 1.0);
    target.QuickSetToChildren(true);
    return true;
}

bool SurfaceShape::FromXml(CElement* element) {
    if (!Component::FromXml(element))
        return false;
    LoadPointerFromMap(&EnsureSurface(), "SurfaceFunction");
    return true;
}

bool SurfaceShape::SetActions(int) {
    SetActionableName("SurfaceShape");
    return true;
}

Action* SurfaceShape::ReceiveAction(const std::string& idString, eActionSource source, int key) {
    return ActionAble::ReceiveAction(idString, source, key);
}

bool SurfaceShape::Print() {
    statusLog_p() << "bool SurfaceShape::Print()\n";
    if (surface) {
        const LogIndent indent(statusLog_p());
        surface->Print();
    }
    SimObject::Print();
    return true;
}
