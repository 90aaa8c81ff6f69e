// Elements of a single surface, and the importer element.

#include "engine/import/Importer.h"
#include "engine/scene/ElementBranches.h"
#include "engine/scene/OpticElement.h"
#include "engine/structures/SimulationResources.h"
#include "engine/surfaces/Interface.h"

using namespace branch;

namespace {

template <class T>
void Set(Component& target, eParamName name, T value) {
    target.SetQuickParameterValue(name, value, PU_NON, PM_ONE);
}

} // namespace

void branch::SetSwitches(const OpticElement& element, Interface& surface) {
    surface.reflectOn = element.TestParameterValue(PN_REFLECT, PV_TRUE);
    surface.transmitOn = element.GetParameterValueOr(PN_TRANSMIT, PV_TRUE) == PV_TRUE;
    surface.reflectRatio = element.GetParameterValueOr(PN_REFLECTRAT, 1.0);
    surface.transmitRatio = element.GetParameterValueOr(PN_TRANSMITRAT, 1.0);
}

namespace {

/// A mirror, or with `detects` a flat detector.
void BuildSurface(OpticElement& element, bool detects) {
    Interface& surface = *element.interfaces.emplace_back(element.CreateChild<Interface>());
    surface.SetName("interface1");
    surface.AddVolume(SimObject::resources().defaultVolumeId);
    surface.SetAvailableVolumes(&element.volumes);
    Set(surface, PN_TYP, PV_TYPE_APERTURE_FUNCTION);

    if (double size = 0.0; element.GetParameterValue(PN_SIZ, size))
        Set(surface, PN_APSIZE, size);
    CopyAsEntered<eParamValue>(element, PN_APSHAP, surface);
    if (detects) {
        Set(surface, PN_SURFSHAP, PV_SURFACE_FLAT);
        for (const eParamName profile : {PN_PROFTYP, PN_PROFRES, PN_PROFHGHTRAT, PN_PROFCOL, PN_COLSCA})
            CopyAsEntered<eParamValue>(element, profile, surface);
    } else {
        CopyAsEntered<eParamValue>(element, PN_SURFSHAP, surface);
        // The radius of curvature of a mirror of that focal ratio and aperture.
        if (double fNumber = 0.0; element.GetParameterValue(PN_FNUM, fNumber))
            Set(surface, PN_SPHERRAD, 2.0 * fNumber * element.GetParameterValueOr(PN_SIZ, -1.0));
        Set(surface, PN_SURFOFFSET, 0);
        CopyAsEntered<eParamNumber>(element, PN_FACEMULT, surface);
        CopyAsEntered<double>(element, PN_FNUM, surface);
    }
    Set(surface, PN_RDET, element.GetParameterValueOr(PN_RDET, PV_DETAIL_MEDIUM));

    surface.QuickSetToChildren(true);
    surface.ApplyTransformation(true);
    SetSwitches(element, surface);
    if (detects)
        surface.SetDetection(true);
}

} // namespace

bool BuildMirrorBranch(OpticElement& element, bool) {
    BuildSurface(element, false);
    return true;
}

bool BuildDetectorBranch(OpticElement& element, bool) {
    BuildSurface(element, true);
    return true;
}

bool BuildImporterBranch(OpticElement& element, bool) {
    auto* importer = element.importers.emplace_back(element.CreateChild<Importer>());
    importer->SetName("imp1");
    // Its file is a parameter of the element, from which every rebuild makes it anew.
    importer->transient = true;
    if (const auto file = element.GetParameterValueOr(PN_FNAM, std::string()); file.size() > 1)
        importer->loadFile(file, IMPORT_MODEL, true);
    return true;
}
