#include "engine/propagation/RayLayout.h"

#include "engine/base/NumberText.h"
#include "engine/base/StopRequest.h"
#include "engine/propagation/Ray.h"
#include "engine/propagation/RayMemory.h"

namespace {

constexpr char shapeName[] = "Shape";
constexpr char pointName[] = "Point";
constexpr char directionName[] = "Direction";

void AppendTriRays(const ArrayPositions& source, std::vector<TriRay>& triRays) {
    double total = 0;
    triRays.reserve(triRays.size() + source.triangles.size());
    for (std::size_t i = 0; i < source.triangles.size(); ++i) {
        const triLink& triangle = source.triangles[i];
        triRays.push_back(
            {.rayIds = {triangle.vertexA, triangle.vertexB, triangle.vertexC}, .weight = source.weights[i]});
        total += source.weights[i];
    }
    for (TriRay& triRay : triRays) {
        triRay.baseWeight = triRay.weight;
        triRay.share = total != 0 ? triRay.weight / total : 0;
    }
}

} // namespace

RayLayout::RayLayout() {
    objTypeStr = "RayLayout";
    hasLayout = true;
}

void RayLayout::ChildrenRemoved() {
    Component::ChildrenRemoved();
    ForgetRemoved(layoutArray);
    paramsUpToDate = false;
}

bool RayLayout::InitializeDefault() {
    Parameter* shape = AddParameter(std::make_unique<Parameter>());
    shape->SetName(shapeName);
    shape->setValue("Single");
    shape->Initialize();
    CreateChild<Coordinates>(0.0, 0.0, 0.0)->SetName(pointName);
    CreateChild<Direction>(0.0, 0.0, 1.0)->SetName(directionName);
    ApplyTransformation(true);
    return true;
}

bool RayLayout::Copy(const RayLayout* other) {
    statusLog_p() << "bool RayLayout::Copy(RayLayout* layoutIn) - start\n";
    if (const auto* shape = dynamic_cast<Parameter*>(other->GetChildNamed(shapeName)))
        AddParameter(std::make_unique<Parameter>(*shape))->Initialize();
    if (const auto* point = dynamic_cast<Coordinates*>(other->GetChildNamed(pointName)))
        CreateChild<Coordinates>(*point)->SetName(pointName);
    if (const Direction* direction = other->GetDirection())
        CreateChild<Direction>(*direction)->SetName(directionName);
    statusLog_p() << "bool RayLayout::Copy(RayLayout* layoutIn) - end\n";
    return true;
}

Direction* RayLayout::GetDirection() const {
    return dynamic_cast<Direction*>(GetChildNamed(directionName));
}

bool RayLayout::checkParams() {
    if (paramsUpToDate)
        return true;
    if (!GetChildNamed(pointName)) {
        statusLog_p() << "point not found .. fail\n";
        return false;
    }
    if (!GetDirection()) {
        statusLog_p() << "Direction not found .. fail\n";
        return false;
    }

    wavelength = GetParameterValueOr(PN_LMDA, -1.0);
    traceLimit = GetParameterValueOr(PN_TRLIM, Ray::noLimit);
    reflectLimit = GetParameterValueOr(PN_REFLIM, Ray::noLimit);
    transmitLimit = GetParameterValueOr(PN_TRANLIM, Ray::noLimit);
    layoutType = GetParameterValueOr(PN_TYP, PV_NONE);

    if (!layoutArray)
        layoutArray = CreateChild<Array>();
    const auto handNumber = [this](eParamName parameter) {
        layoutArray->SetQuickParameterValue(parameter, GetParameterValueOr(parameter, -1.0), PU_NON, PM_ONE);
    };
    layoutArray->SetQuickParameterValue(PN_ARRTYP, layoutType, PU_NON, PM_ONE);
    layoutArray->SetQuickParameterValue(PN_ARRSHA, GetParameterValueOr(PN_ARRSHA, PV_NONE), PU_NON, PM_ONE);
    handNumber(PN_CNT);
    PassParameter(PN_RAYGAP, this, layoutArray);
    for (const eParamName parameter : {PN_ARMS, PN_SIZ, PN_ANG})
        handNumber(parameter);
    paramsUpToDate = true;
    return true;
}

bool RayLayout::SetTestRays(std::vector<Ray*>& rays) {
    const int count = SaturateToInt(GetParameterValueOr(PN_TCNT, -1.0));
    return count > 0 && SetRays(rays, count, nullptr);
}

bool RayLayout::SetInitialRays(std::vector<Ray*>& rays, std::vector<TriRay>* triRays) {
    return SetRays(rays, Array::ownSpacing, triRays);
}

bool RayLayout::SetRays(std::vector<Ray*>& rays, int count, std::vector<TriRay>* triRays) {
    checkParams();
    Direction* direction = GetDirection();
    if (!layoutArray || !direction || (layoutType != PV_SOURCE_POINT && layoutType != PV_SOURCE_PLANE))
        return false;
    const std::optional<ArrayPositions> spread = layoutArray->MakePositions(count);
    if (!spread || spread->positions.empty())
        return false;

    const Transformation& sceneFromLayout = *GetGlobalTransformation();
    sceneFromLayout.Transform(*direction);
    const CoordQUICK centre = sceneFromLayout.TransformPoint({0, 0, 0});
    const DirQUICK heading(*direction);

    if (StopRequest::Pending())
        return true;
    // Each ray is set up alone, on the threads where there are any.
    const std::vector<VectorQUICK>& positions = spread->positions;
    std::vector<std::unique_ptr<Ray>> made =
        MakeRaysInOrder(positions.size(), raysPerShare, [&](std::size_t item, void* memory) {
            Ray* ray = ::new (memory) Ray();
            if (layoutType == PV_SOURCE_POINT)
                ray->Set(centre, sceneFromLayout.TransformDirection(positions[item]), startLengthM);
            else
                ray->Set(sceneFromLayout.TransformPoint(positions[item]), heading, startLengthM);
            ray->SetWavelength(wavelength);
            ray->SetTraceLimit(traceLimit)->SetReflectLimit(reflectLimit)->SetTransmitLimit(transmitLimit);
            ray->beamRayId = static_cast<int>(item);
            return ray;
        });
    if (StopRequest::Pending())
        return true;
    if (triRays)
        AppendTriRays(*spread, *triRays);
    for (std::unique_ptr<Ray>& ray : made)
        rays.push_back(ray.release());
    return true;
}
