#include "engine/propagation/Beam.h"

#include "engine/base/NumberText.h"
#include "engine/base/StopRequest.h"
#include "engine/base/WorkerPool.h"
#include "engine/propagation/BeamQUICK.h"
#include "engine/propagation/RadiationPattern.h"
#include "engine/propagation/RayLayout.h"
#include "engine/propagation/RayMemory.h"

namespace {

constexpr eParamName layoutParameters[] = {PN_RAYGAP, PN_TYP,  PN_ARRSHA, PN_SIZ,    PN_ANG,
                                           PN_LMDA,   PN_ARMS, PN_TRLIM,  PN_REFLIM, PN_TRANLIM};
constexpr eParamName patternParameters[] = {PN_RPAT,  PN_RPFIL, PN_RPATRES, PN_SRCSIZ,  PN_RPATAX,  PN_SIZ,
                                            PN_HPBWH, PN_HPBWV, PN_GAINMIN, PN_GAINROT, PN_GAINTLT, PN_GAINTX};

constexpr std::pair<std::string_view, const char*> layoutActions[] = {
    {"line", "shapeLine"}, {"star6", "shapeStar6"}, {"square", "shapeSquare"}};

void AddTurn(Transformation& transformation, const Direction& axis, double degrees) {
    if (degrees == 0)
        return;
    Rotation rotation(Coordinates(0.0, 0.0, 0.0), axis, degrees);
    rotation.buildTrans();
    transformation.Add(rotation);
}

} // namespace

Beam::Beam() {
    objTypeStr = "Beam";
    hasLayout = true; // Passes the source's frame on to the ray layout.
}

void Beam::ChildrenRemoved() {
    Component::ChildrenRemoved();
    ForgetRemoved(rayLayout);
    ForgetRemoved(radiationPattern);
}

bool Beam::Empty() {
    m_givenPattern = nullptr;
    return Component::Empty();
}

bool Beam::Copy(const Beam&) {
    return Empty();
}

bool Beam::InitializeLayout() {
    if (rayLayout)
        rayLayout->InitializeDefault();
    return true;
}

bool Beam::QuickSetToChildren(bool) {
    if (rayLayout)
        RemoveChild(rayLayout, true);
    rayLayout = CreateChild<RayLayout>();
    rayLayout->InitializeDefault();
    if (const int count = GetParameterValueOr(PN_CNT, 0); count > 0) {
        const int testCount = std::clamp(SaturateToInt(count * GetParameterValueOr(PN_TRAT, 0.0)), 0, count);
        rayLayout->SetParameterValue(PN_CNT, count, PU_NON, PM_ONE);
        rayLayout->SetParameterValue(PN_TCNT, testCount, PU_NON, PM_ONE);
    }
    for (const eParamName parameter : layoutParameters)
        PassParameter(parameter, this, rayLayout);

    if (radiationPattern)
        RemoveChild(radiationPattern, true);
    radiationPattern = CreateChild<RadiationPattern>();
    m_givenPattern = nullptr;
    for (const eParamName parameter : patternParameters)
        PassParameter(parameter, this, radiationPattern);
    return true;
}

bool Beam::LoadRaysFromLayout(BeamQUICK* beam) {
    statusLog_p() << "bool Beam::LoadRaysFromLayout() - start\n";
    const LogIndent indent(statusLog_p());
    beam->ClearRays();
    beam->ClearTriRays();
    if (!rayLayout)
        return false;

    std::vector<Ray*> testRays;
    rayLayout->SetTestRays(testRays);
    beam->AddTestRays(testRays);

    std::vector<Ray*> rays;
    std::vector<TriRay> triRays;
    if (!rayLayout->SetInitialRays(rays, useTriRays ? &triRays : nullptr)) {
        statusLog_p() << "bool Beam::LoadRaysFromLayout() - fail - setInitialRays\n";
        return false;
    }
    beam->AddRays(rays);
    if (useTriRays) {
        beam->AddTriRays(TriRayList(std::move(triRays)));
        beam->intensityTriraysToRays();
    }

    const double watts = GetParameterValueOr(PN_PWRWATT, 1.0);
    if (RadiationPattern* pattern = m_givenPattern ? m_givenPattern : radiationPattern) {
        ApplyPattern(*pattern, ToDecibels(watts), *beam);
    } else {
        for (Ray* ray : rays) {
            ray->power = watts;
            ray->sourcePowerDB = ToDecibels(watts);
        }
    }
    statusLog_p() << "bool Beam::LoadRaysFromLayout() - end\n";
    return true;
}

void Beam::ApplyPattern(RadiationPattern& pattern, double powerDbw, BeamQUICK& beam) const {
    const eParamValue type = GetParameterValueOr(PN_TYP, PV_SOURCE_POINT);
    const double azimuth = GetParameterValueOr(PN_GAINROT, 0.0);
    const double tilt = GetParameterValueOr(PN_GAINTLT, 0.0);

    // The ring of a two-dimensional prediction has to stay in its plane, or it would pass under the walls. There the
    // antenna tilts and the rays do not.
    const bool ring = type == PV_SOURCE_POINT && TestParameterValue(PN_ARRSHA, PV_LAYOUT_CIRCLE_EMPTY);
    const Direction tiltAxis(0.0, 1.0, 0.0);
    Transformation antennaFromRay;
    AddTurn(antennaFromRay, tiltAxis, ring ? -tilt : 0);
    Transformation aim;
    AddTurn(aim, tiltAxis, ring ? 0 : tilt);
    AddTurn(aim, Direction(0.0, 0.0, 1.0), azimuth);

    // Asked once here, since a malformed file would be read again for every ray.
    const bool readable = pattern.checkParams();
    if (!readable) {
        errorLog_p() << "The antenna pattern file \"" << pattern.GetParameterValueOr(PN_RPFIL, std::string())
                     << "\" is missing or malformed; the antenna counts as omnidirectional.\n";
    }
    // Each ray's gain and turn are its own, worked out on the threads, where every ray ends up as it would alone.
    const RayTable& rays = *beam.GetRaysp();
    if (type == PV_SOURCE_POINT || type == PV_SOURCE_PLANE) {
        const std::optional<RadiationPattern::Gains> gains =
            readable ? std::optional(pattern.FixedGains()) : std::nullopt;
        WorkerPool::ForSharesOfCurrent(rays.size(), raysPerShare, [&](std::size_t first, std::size_t end, std::size_t) {
            for (std::size_t position = first; position < end && !StopRequest::Pending(); ++position) {
                Ray* ray = rays[position].second;
                double gainDb = pattern.GetMaxGainDb();
                if (gains && type == PV_SOURCE_POINT)
                    gains->Db(antennaFromRay.TransformDirection(ray->direction.Quick()), gainDb);
                else if (gains)
                    gains->Db(ray->origin.Quick(), gainDb);
                ray->sourcePowerDB = powerDbw + gainDb;
                ray->power = FromDecibels(ray->sourcePowerDB);
            }
        });
        if (StopRequest::Pending())
            return;
    }

    if (azimuth == 0 && (ring || tilt == 0))
        return;
    for (const RayTable* table : {&rays, beam.GetTestRaysp()}) {
        WorkerPool::ForSharesOfCurrent(table->size(), raysPerShare,
                                       [&](std::size_t first, std::size_t end, std::size_t) {
                                           for (std::size_t position = first; position < end; ++position) {
                                               Ray* ray = (*table)[position].second;
                                               ray->direction.Copy(aim.TransformDirection(ray->direction.Quick()));
                                           }
                                       });
    }
}

bool Beam::SetActions(int) {
    SetActionableName("Beam");
    return true;
}

Action* Beam::ReceiveAction(const std::string& action, eActionSource source, int key) {
    Action* found = ActionAble::ReceiveAction(action, source, key);
    for (const auto& [own, passedOn] : layoutActions) {
        if (rayLayout && action == own)
            rayLayout->ReceiveAction(passedOn, source, key);
    }
    return found;
}

bool Beam::Print() {
    statusLog_p() << ">>>>>>>>bool Beam::Print()\n";
    if (rayLayout)
        rayLayout->Print();
    return SimObject::Print();
}
