// Cones around bundles of rays, for culling interfaces.

#include "engine/propagation/BeamQUICK.h"
#include "engine/surfaces/Interface.h"

namespace {

constexpr int gridStepDegrees = 15;
constexpr std::size_t fewestRaysForACone = 6;

std::vector<beamRange> GridOfCones(const CoordQUICK& apex) {
    std::vector<beamRange> cones;
    const auto add = [&](double x, double y, double z) {
        beamRange& cone = cones.emplace_back();
        cone.apex = apex;
        cone.axis.SetValues(x, y, z);
    };
    for (int elevation = gridStepDegrees - 90; elevation < 90; elevation += gridStepDegrees) {
        for (int azimuth = 0; azimuth < 360; azimuth += gridStepDegrees) {
            const double up = DegreesToRadians(elevation);
            const double around = DegreesToRadians(azimuth);
            add(std::cos(up) * std::cos(around), std::cos(up) * std::sin(around), std::sin(up));
        }
    }
    add(0, 0, 1);
    add(0, 0, -1);
    return cones;
}

/// A direction across the axis, towards the other direction where that says anything.
Vec3 Sideways(const Vec3& axis, const Vec3& towards) {
    const Vec3 across = PerpendicularPart(towards, axis);
    return Normalized(Length(across) > 1e-12 ? across : Cross(axis, std::abs(axis.x) < 0.5 ? unitX : unitY));
}

} // namespace

bool beamRange::addRay(Ray* ray) {
    if (rays.empty()) {
        apex = ray->origin.Quick();
        axis = ray->direction.Quick();
        reach = halfAngle = 0;
    }
    rays.push_back(ray);

    // Each grows by half the excess and moves by the other half, so that it still holds all it held.
    if (const double angle = axis.Angle(ray->direction.Quick()); angle > halfAngle) {
        const double excess = (angle - halfAngle) / 2;
        const double tilt = DegreesToRadians(excess);
        axis = (std::cos(tilt) * Vec3(axis) + std::sin(tilt) * Sideways(axis, ray->direction)).AsDirection();
        halfAngle += excess;
    }
    if (const double distance = apex.diff(ray->origin.Quick()); distance > reach) {
        const double excess = (distance - reach) / 2;
        apex = (apex + excess / distance * (Vec3(ray->origin) - apex)).AsPoint();
        reach += excess;
    }
    return true;
}

const std::vector<beamRange>& BeamQUICK::ranges() const {
    return ReadExtras().ranges;
}

bool BeamQUICK::updateBeamRange(bool binned) {
    std::vector<beamRange>& cones = EditExtras().ranges;
    if (!cones.empty())
        return false;
    if (binned && !raysVec.empty()) {
        cones = GridOfCones(raysVec.front()->origin.Quick());
        const std::vector<beamRange> grid = cones; // the axes move as rays are added
        for (Ray* ray : raysVec) {
            const auto nearest = std::ranges::max_element(
                grid, {}, [ray](const beamRange& cone) { return cone.axis.Dot(ray->direction.Quick()); });
            cones[nearest - grid.begin()].addRay(ray);
        }
    } else if (!binned && raysVec.size() >= fewestRaysForACone) {
        beamRange& cone = cones.emplace_back();
        for (Ray* ray : raysVec)
            cone.addRay(ray);
    }
    return true;
}

bool BeamQUICK::TestFaceAndRange(Interface* interface, const beamRange& range) {
    if (!interface->HasExactPointSet())
        return true;
    CoordQUICK centre(3);
    double size = 0;
    interface->getCentreAndSize(centre, size);
    const double distance = range.apex.diff(centre);
    const double beyondDegrees = range.axis.AngleDiff(centre, range.apex) - range.halfAngle;
    const double fromCone = distance * std::sin(DegreesToRadians(std::clamp(beyondDegrees, 0.0, 90.0)));
    return beyondDegrees <= 0 || fromCone < range.reach + size;
}
