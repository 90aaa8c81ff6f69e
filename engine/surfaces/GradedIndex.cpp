#include "engine/surfaces/GradedIndex.h"

#include "engine/geometry/Direction.h"
#include "engine/propagation/RayTable.h"
#include "engine/surfaces/Interface.h"
#include "engine/surfaces/Volume.h"

namespace {

constexpr int maxSteps = 1000;
constexpr double noStepLength = -1.0;

/// Both are near 8 ln 2. They differ, and saved lenses were designed with them as they are.
constexpr double gaussianIndexFactor = 5.56110724;
constexpr double gaussianSlopeFactor = 5.54508304;

struct StepHit {
    Interface* interface = nullptr;
    double distance = 0.0;
};

/// The first in the list, which need not be the nearest.
StepHit HitWithinStep(std::span<Interface* const> interfaces, const Vec3& position, const Vec3& direction,
                      double stepLength) {
    for (Interface* interface : interfaces) {
        if (const double t = interface->TestHitDistance(position, direction); t > surfaceEpsilon && t < stepLength)
            return {interface, t};
    }
    return {};
}

} // namespace

GradedIndex GradedIndex::Read(const Component& volume, double radius) {
    GradedIndex graded;
    graded.radius = radius;
    volume.GetParameterValue(PN_RINDPROF, graded.profile);
    volume.GetParameterValue(PN_RINDMIN, graded.minIndex);
    volume.GetParameterValue(PN_RINDMAX, graded.maxIndex);
    volume.GetParameterValue(PN_RINDPEAKWID, graded.peakWidth);
    volume.GetParameterValue(PN_RINDOFFSET, graded.peakOffset);
    volume.GetParameterValue(PN_RINDPROFPARAM, graded.exponent);
    return graded;
}

GradedIndex::Sample GradedIndex::At(double distance) const {
    const double span = maxIndex - minIndex;
    switch (profile) {
    case PV_INDEX_FLAT:
        return {(minIndex + maxIndex) / 2, 0.0};
    case PV_INDEX_CONE:
        return {distance <= surfaceEpsilon ? maxIndex : maxIndex - distance * span / radius, -span / radius};
    case PV_INDEX_GAUSSIAN: {
        const double fromPeak = distance - peakOffset * radius;
        const double spread = 2 * (peakWidth * radius) * (peakWidth * radius);
        const double dip = span * std::exp(-fromPeak * fromPeak * gaussianIndexFactor / spread);
        return {maxIndex - dip, dip * 2 * fromPeak * gaussianSlopeFactor / spread};
    }
    case PV_INDEX_POWER_LAW:
        return {maxIndex - 2 * span * std::pow(distance / radius, exponent),
                -2 * span * exponent * std::pow(distance, exponent - 1) / std::pow(radius, exponent)};
    default:
        return {1.0, -1.0};
    }
}

bool Volume::stepTransmit(const RayTable* rays, bool testRays) {
    const double stepLength = GetParameterValueOr(PN_VOLSTEPDIST, noStepLength);
    if (stepLength == noStepLength)
        return false;
    const GradedIndex graded = GradedIndex::Read(*this, radius);
    const bool cylindrical = GetParameterValueOr(PN_COORDSYS, PV_COORDS_CYLINDRICAL) == PV_COORDS_CYLINDRICAL;
    const Vec3 middle = centre ? Vec3(*centre) : Vec3();
    const Vec3 axis = axis1 ? Vec3(*axis1) : unitZ;

    for (const auto& [key, ray] : *rays) {
        Vec3 position = ray->origin;
        Vec3 direction = ray->direction;
        StepHit hit;
        for (int step = 0; step < maxSteps; ++step) {
            hit = HitWithinStep(interfaces, position, direction, stepLength);
            if (hit.interface)
                break;
            // The ray equation, one step at a time. Where the profile has no value the ray goes straight.
            const Vec3 radial = cylindrical ? PerpendicularPart(position - middle, axis) : position - middle;
            const GradedIndex::Sample sample = graded.At(Length(radial));
            const Vec3 bend = stepLength / sample.index * sample.slope * Normalized(radial);
            const Vec3 advance = stepLength * (IsFinite(bend) ? direction + bend : direction);
            direction = stepLength == 0.0 ? direction : Normalized(advance);
            position = position + advance;
            ray->AddProgressPoint(position.AsPoint());
        }
        ray->SetEnd((position + hit.distance * direction).AsPoint());
        ray->direction = direction.AsDirection();
        if (!hit.interface || ray->TraceAgePastLimit())
            continue;
        DirQUICK normal = ray->hitNormal.Quick();
        hit.interface->TestHitDistance(position, direction, &normal);
        ray->hitNormal = normal;
        if (testRays)
            hit.interface->ReceiveTestRay(ray);
        else
            hit.interface->ReceiveRay(ray);
    }
    return true;
}
