#include "engine/surfaces/Interface.h"
#include "engine/surfaces/RayContinuation.h"

namespace {

constexpr double defaultGapDegrees = 2.0;
/// Bounds the memory that a tiny ray gap can claim.
constexpr double maxSteps = 18000;

/// Keller's cone: the ray turned about the edge, in equal steps, towards the face. Neither the ray's own direction nor
/// the one along the face is among them.
std::vector<Vec3> DiffractedDirections(const DiffractSource& source, double gapDegrees) {
    const Vec3 direction = source.ray->direction;
    const Vec3 across = PerpendicularPart(direction, source.edgeDir);
    Vec3 towardsFace = Cross(source.edgeDir, across);
    if (Dot(towardsFace, source.faceDir) < 0)
        towardsFace = -towardsFace;
    const double shadowDegrees = AngleDegrees(across, source.faceDir);

    const int steps = gapDegrees > 0 ? static_cast<int>(std::fmin(source.angle / gapDegrees, maxSteps)) : 0;
    std::vector<Vec3> directions;
    for (int step = 1; step < steps; ++step) {
        const double angle = DegreesToRadians(shadowDegrees * step / steps);
        directions.push_back(direction - across + std::cos(angle) * across + std::sin(angle) * towardsFace);
    }
    return directions;
}

/// Berg's recursive model charges a corner by making the path up to it longer.
double BergPathFactor(const InterfaceSettings& settings, double turnDegrees, double wavelength) {
    return 1 + std::pow(turnDegrees / 90, settings.bergExponent) *
                   std::sqrt(std::max(settings.bergAngleDependence / wavelength, 0.0));
}

} // namespace

NewRays Interface::transmitDiffractSources() {
    NewRays rays;
    const InterfaceSettings& settings = Settings();
    const eParamValue diffractModel = settings.diffractModel.value_or(PV_DIFFRACT_OFF);
    if (diffractModel != PV_DIFFRACT_BERG && diffractModel != PV_DIFFRACT_KNIFE_EDGE)
        return rays;

    for (const DiffractSource& source : diffractSources) {
        Ray& incident = *source.ray;
        const double toEdge = Length(Vec3(incident.origin) - Vec3(source.edgePoint));
        for (const Vec3& direction : DiffractedDirections(source, settings.rayGapDegrees.value_or(defaultGapDegrees))) {
            auto ray = StartContinuation(incident, source.edgePoint, direction, GetSimObjectID());
            ray->diffractModel = diffractModel;
            ray->SetVolumeID(incident.volumeId);
            ray->reflectCount = incident.reflectCount + 1;
            ray->reflectLimit = incident.reflectLimit;
            ray->setPrevRay(&incident, toEdge);
            if (diffractModel == PV_DIFFRACT_BERG) {
                const double turnDegrees = AngleDegrees(incident.direction, direction);
                ray->startPhaseDist =
                    (incident.startPhaseDist + toEdge) * BergPathFactor(settings, turnDegrees, incident.wavelength);
            } else {
                ray->startPhaseDist = incident.GetEndPhaseDist(toEdge);
                ray->isDiffractSource = true;
            }
            if (IsAboveFloor(*ray, settings.traceFloorDB.value_or(defaultTraceFloorDB)))
                rays.Add(std::move(ray));
        }
        m_diffractedRays.push_back(source.ray);
    }
    diffractSources.clear();
    return rays;
}
