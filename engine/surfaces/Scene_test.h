#pragma once

#include "engine/propagation/BeamQUICK.h"
#include "engine/propagation/EMRadiation.h"
#include "engine/structures/SimulationResources.h"
#include "engine/surfaces/Interface.h"
#include "engine/surfaces/Volume.h"

#include <random>

/// 2.437 GHz.
constexpr double channel6Wavelength = 3e8 / 2.437e9;

/// Interfaces and volumes put together by hand, with the turns of a run. For tests and benchmarks.
class SurfaceScene {
public:
    SurfaceScene() {
        SimObject::resources().init();
        root.hasLayout = true;
        root.Initialize();
        air = &AddVolume();
        air->SetMedium(SimObject::resources().defaultMedium);
    }
    ~SurfaceScene() { Clear(); }

    static void Set(Component& target, eParamName name, auto value) {
        target.SetParameterValue(name, value, PU_NON, PM_ONE);
    }

    Volume& AddVolume() { return *volumes.emplace_back(root.CreateChild<Volume>()); }

    /// In the air. A type with a shape still needs its parameters and QuickSetToChildren.
    Interface& Add(eParamValue type, std::vector<Vec3> points = {}) {
        Interface& interface = *interfaces.emplace_back(root.CreateChild<Interface>());
        Set(interface, PN_TYP, type);
        interface.pointList.assign(points.begin(), points.end());
        interface.AddVolume(air);
        return interface;
    }

    Interface& AddWall(const Vec3& from, const Vec3& to, double base = 0, double height = 3) {
        Interface& wall = Add(PV_TYPE_POINT_POINT_HEIGHT, {from, to});
        Set(wall, PN_BASE, base);
        Set(wall, PN_HEIGHT, height);
        return wall;
    }

    /// Level, about the z axis.
    Interface& AddPlate(eParamValue outline, double size, double level) {
        Interface& plate = Add(PV_TYPE_APERTURE_FUNCTION);
        Set(plate, PN_APSHAP, outline);
        Set(plate, PN_APSIZE, size);
        Set(plate, PN_SURFSHAP, PV_SURFACE_FLAT);
        Set(plate, PN_SURFOFFSET, level);
        Set(plate, PN_RDET, PV_DETAIL_VERY_LOW);
        plate.QuickSetToChildren(true);
        return plate;
    }

    Interface& AddClosed(eParamValue kind, double size) {
        Interface& closed = Add(PV_TYPE_CLOSED_SURFACE);
        Set(closed, PN_SURFSHAP, kind);
        Set(closed, PN_SIZ, size);
        Set(closed, PN_SPHERRAD, size / 2);
        closed.QuickSetToChildren(true);
        return closed;
    }

    Interface& AddBand(Interface& first, Interface& second) {
        Interface& band = Add(PV_TYPE_APERTURE_EXTEND);
        Set(band, PN_EXTLENGTH, 1.0);
        band.SetGuideInterfaces_outer(&first, &second);
        band.QuickSetToChildren(true);
        return band;
    }

    static Interface& MadeOf(Interface& interface, const char* medium, double thickness) {
        Set(interface, PN_BARLOSMDL, PV_LOSS_CONDUCT_THICKNESS);
        Set(interface, PN_MED, medium);
        Set(interface, PN_THICKNESS, thickness);
        return interface;
    }

    /// Of 1 W.
    std::unique_ptr<Ray> MakeRay(const Vec3& origin, const Vec3& direction, int traceLimit = 6) const {
        auto ray = std::make_unique<Ray>();
        ray->Set(origin.AsPoint(), direction.AsPoint(), 0.01);
        ray->SetWavelength(channel6Wavelength);
        ray->SetVolumeID(air->GetSimObjectID());
        ray->traceLimit = traceLimit;
        ray->power = 1;
        ray->sourcePowerDB = 0;
        return ray;
    }

    /// Hands the air a new beam.
    BeamQUICK& Emit(const Vec3& origin, const std::vector<Vec3>& directions, int traceLimit = 6) {
        auto* beam = new BeamQUICK;
        for (const Vec3& direction : directions)
            beam->AddRay(MakeRay(origin, direction, traceLimit).release());
        air->ReceiveBeam(beam);
        beam->setRayOwn(true);
        return *beam;
    }

    bool Turn() {
        bool moved = false;
        for (Interface* interface : interfaces)
            moved = interface->TransmitRadiation() || moved;
        for (Volume* volume : volumes)
            moved = volume->TransmitRadiation(nullptr) || moved;
        return moved;
    }

    void Propagate() {
        while (Turn()) {
        }
    }

    /// Every segment that a volume has received in this run.
    static std::vector<Ray*> RaysIn(const Volume& volume) {
        std::vector<Ray*> rays;
        for (const int recordId : volume.radiationIds) {
            for (const int beamId : EMRadiation::getRadId(recordId)->beamIds) {
                const RayList& ofBeam = *GETBEAM(beamId)->GetRaysVecp();
                rays.insert(rays.end(), ofBeam.begin(), ofBeam.end());
            }
        }
        return rays;
    }

    void Clear() {
        for (Interface* interface : interfaces)
            interface->ClearReceivedRadiation();
        for (Volume* volume : volumes)
            volume->ClearReceivedRadiation();
    }

    Component root;
    Volume* air = nullptr;
    std::vector<Volume*> volumes;
    std::vector<Interface*> interfaces;
};

inline Vec3 RandomDirection(std::mt19937& random) {
    std::normal_distribution<double> normal;
    return Normalized({normal(random), normal(random), normal(random)});
}
