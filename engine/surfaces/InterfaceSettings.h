#pragma once

#include "engine/parameters/ParamValue.h"

#include <optional>
#include <string>

class Component;

/// Rays whose power has fallen to this many dBW are dropped, unless an interface sets a floor of its own.
constexpr double defaultTraceFloorDB = -200.0;

/// The parameters of an interface that rays depend on, read once instead of once per ray.
struct InterfaceSettings {
    static InterfaceSettings Read(const Component& interface);

    bool ReflectsDiffusely() const {
        return reflectModel >= PV_REFLECT_UNIFORM_DIFFUSE && reflectModel <= PV_REFLECT_SCATTERING;
    }
    bool Reflects() const { return reflectModel == PV_REFLECT_SPECULAR || ReflectsDiffusely(); }
    bool Transmits() const {
        return transmitModel >= PV_TRANSMIT_CONDUCTIVE && transmitModel <= PV_TRANSMIT_SINGLE_FACE;
    }
    bool operator==(const InterfaceSettings&) const = default;

    eParamValue type = PV_NONE;
    eParamValue reflectModel = PV_REFLECT_SPECULAR;
    eParamValue transmitModel = PV_TRANSMIT_CONDUCTIVE;
    eParamValue lossModel = PV_LOSS_DB;
    std::optional<eParamValue> diffractModel;
    std::optional<double> traceFloorDB;
    std::optional<double> rayGapDegrees;
    double diffuseAngleDegrees = 45.0;
    double bergAngleDependence = 0.0;
    double bergExponent = 0.0;
    std::string mediumName; ///< Of a wall that is a single surface.
    double thickness = 0.0; ///< Likewise.
    /// In metres: where upright faces start above the points, and how high they rise, or how high a level polygon is
    /// raised. Read with the rest, as a wall's mesh is made right after them.
    std::optional<double> baseM;
    std::optional<double> heightM;
};
