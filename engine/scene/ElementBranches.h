#pragma once

#include "engine/scene/ParameterSetting.h"

class Interface;
class OpticElement;

// What an element of each optical type builds from its parameters, once for every position of its array. Each
// assumes that the element has removed what it built before, and is true unless it says otherwise. Only the FDTD
// volume tells a rebuild from a refresh.

bool BuildSourceBranch(OpticElement& element, bool rebuild);
bool BuildMirrorBranch(OpticElement& element, bool rebuild);
/// A flat surface that records where rays hit it.
bool BuildDetectorBranch(OpticElement& element, bool rebuild);
bool BuildImporterBranch(OpticElement& element, bool rebuild);
/// False, making nothing, when the lens cannot be made of the parameters.
[[nodiscard]] bool BuildLensBranch(OpticElement& element, bool rebuild);
bool BuildWaveguideBranch(OpticElement& element, bool rebuild);
bool BuildObjectBranch(OpticElement& element, bool rebuild);
/// A new FDTD volume, or without `rebuild` the first one with the present settings, its grid as it was.
bool BuildFieldVolumeBranch(OpticElement& element, bool rebuild);

/// Ties each volume to the interfaces and sources that name it, and gives it the medium that it names.
void LinkVolumes(OpticElement& element);

namespace branch {

/// Reflection on only for PN_REFLECT "true", transmission off only for PN_TRANSMIT other than "true"; the ratios.
void SetSwitches(const OpticElement& element, Interface& surface);

/// Copies the parameter as it was entered, with its units and multiplier, under the same or another name. False when
/// the element has none.
template <class T>
bool CopyAsEntered(const Component& from, eParamName name, Component& to, eParamName as) {
    T value{};
    sParamDesc* desc = nullptr;
    if (!from.GetParameterValue(name, value, &desc))
        return false;
    to.SetQuickParameterValue(as, value, desc);
    return true;
}

template <class T>
bool CopyAsEntered(const Component& from, eParamName name, Component& to) {
    return CopyAsEntered<T>(from, name, to, name);
}

/// Copies the parameter's value, in base units when it is a number, as a quick-set one without units.
template <class T>
bool CopyValue(const Component& from, eParamName name, Component& to) {
    T value{};
    if (!from.GetParameterValue(name, value))
        return false;
    to.SetQuickParameterValue(name, value, PU_NON, PM_ONE);
    return true;
}

} // namespace branch
