#include "engine/surfaces/InterfaceSettings.h"

#include "engine/objects/Component.h"

namespace {

template <class T>
void ReadOptional(const Component& component, eParamName name, std::optional<T>& target) {
    if (T value{}; component.GetParameterValue(name, value))
        target = value;
}

} // namespace

InterfaceSettings InterfaceSettings::Read(const Component& interface) {
    InterfaceSettings settings;
    interface.GetParameterValue(PN_TYP, settings.type);
    interface.GetParameterValue(PN_BARREFMDL, settings.reflectModel);
    interface.GetParameterValue(PN_BARTRNMDL, settings.transmitModel);
    interface.GetParameterValue(PN_BARLOSMDL, settings.lossModel);
    ReadOptional(interface, PN_BARDIFMDL, settings.diffractModel);
    ReadOptional(interface, PN_TRCMIN, settings.traceFloorDB);
    ReadOptional(interface, PN_RAYGAP, settings.rayGapDegrees);
    interface.GetParameterValue(PN_DIFFANG, settings.diffuseAngleDegrees);
    interface.GetParameterValue(PN_BARDIFANGDEP, settings.bergAngleDependence);
    interface.GetParameterValue(PN_BARDIFEXP, settings.bergExponent);
    interface.GetParameterValue(PN_MED, settings.mediumName);
    interface.GetParameterValue(PN_THICKNESS, settings.thickness);
    ReadOptional(interface, PN_BASE, settings.baseM);
    ReadOptional(interface, PN_HEIGHT, settings.heightM);
    return settings;
}
