#include "engine/scene/NetworkBuilder.h"

#include "engine/propagation/Channel.h"
#include "engine/scene/OpticElement.h"
#include "engine/scene/ParameterSetting.h"
#include "engine/structures/Barrier.h"
#include "engine/structures/CityPart.h"
#include "engine/surfaces/Interface.h"
#include "engine/surfaces/Volume.h"

#include <cmath>

namespace {

constexpr double defaultHeightM = 2.0;
constexpr double defaultSlabThicknessM = 0.1;
constexpr double defaultSizeM = 10.0;

struct PropagationPreset {
    eParamValue preset;
    eParamValue reflection;
    eParamValue transmission;
    bool diffracts;
};

constexpr PropagationPreset propagationPresets[] = {
    {PV_BARRIER_FREESPACE_ONLY, PV_REFLECT_OFF, PV_TRANSMIT_OFF, false},
    {PV_BARRIER_TRANSMIT_ONLY, PV_REFLECT_OFF, PV_TRANSMIT_CONDUCTIVE, false},
    {PV_BARRIER_REFLECT_ONLY, PV_REFLECT_SPECULAR, PV_TRANSMIT_OFF, false},
    {PV_BARRIER_REFLECT_TRANSMIT, PV_REFLECT_SPECULAR, PV_TRANSMIT_CONDUCTIVE, false},
    {PV_BARRIER_REFLECT_DIFFRACT, PV_REFLECT_SPECULAR, PV_TRANSMIT_OFF, true},
    {PV_BARRIER_REFLECT_TRANSMIT_DIFFRACT, PV_REFLECT_SPECULAR, PV_TRANSMIT_CONDUCTIVE, true},
    // This one transmits in spite of its name.
    {PV_BARRIER_DIFFUSE_REFLECT_DIFFRACT, PV_REFLECT_DIRECTIVE, PV_TRANSMIT_CONDUCTIVE, true},
    {PV_BARRIER_DIFFUSE_REFLECT_TRANSMIT, PV_REFLECT_DIRECTIVE, PV_TRANSMIT_CONDUCTIVE, false},
    {PV_BARRIER_DIFFUSE_REFLECT_TRANSMIT_DIFFRACT, PV_REFLECT_DIRECTIVE, PV_TRANSMIT_CONDUCTIVE, true},
};

struct Slab {
    const char* name;
    eParamName material;
    eParamName thickness;
    std::unique_ptr<FreqResponseArray> OpticElement::*losses;
    bool overhead;
};

constexpr Slab slabs[] = {
    {"floor", FLMAT, FLTHK, &OpticElement::floorResponses, false},
    {"ceiling", CEMAT, CETHK, &OpticElement::ceilingResponses, true},
};

bool IsBuilding(const OpticElement& network) {
    return network.TestParameterValue(PN_SYSTYP, PV_TYPE_BUILDING);
}

bool HasWalls(const OpticElement& network) {
    const eParamValue type = network.GetParameterValueOr(PN_SYSTYP, PV_NONE);
    return type >= PV_TYPE_BUILDING && type <= PV_TYPE_RURAL_REGION;
}

template <class T>
void Set(Component& target, eParamName name, T value) {
    target.SetParameterValue(name, std::move(value), PU_NON, PM_ONE);
}

/// The plan is only a backdrop for drawing walls, so the network is complete without it.
void ImportFloorPlan(const OpticElement& network) {
    if (const auto file = network.GetParameterValueOr(PN_FNAM, std::string()); file.size() > 1)
        ParvoBase::warningLog_p() << "There is no importer for the floor plan \"" << file << "\"\n";
}

void ApplyPropagationPreset(OpticElement& network) {
    if (!network.TestParameterValue(PN_PRPMDL, PV_PROPAGATION_RAY_TRACING))
        return;
    const eParamValue chosen = network.GetParameterValueOr(PN_BARPROPMDL, PV_BARRIER_REFLECT_TRANSMIT);
    const auto* row = std::ranges::find(propagationPresets, chosen, &PropagationPreset::preset);
    if (row == std::end(propagationPresets))
        return;
    const eParamValue diffraction = IsBuilding(network) ? PV_DIFFRACT_KNIFE_EDGE : PV_DIFFRACT_BERG;
    Set(network, PN_BARREFMDL, row->reflection);
    Set(network, PN_BARTRNMDL, row->transmission);
    Set(network, PN_BARDIFMDL, row->diffracts ? diffraction : PV_DIFFRACT_OFF);
}

/// The walls keep their faces until each is next rebuilt.
void PassModelsToWalls(const OpticElement& network) {
    for (Barrier* wall : network.barriers) {
        PassParameters(network, *wall,
                       {PN_TRCMIN, PN_SCLL, PN_BARREFMDL, PN_BARREFSPAR, PN_BARREFALPAR, PN_BARTRNMDL, PN_BARLOSMDL,
                        PN_MED, PN_BARDIFMDL, PN_BARDIFANGDEP, PN_BARDIFEXP, PN_RAYGAP, PN_DIFFANG});
        wall->QuickSetToChildren(false);
    }
}

/// City parts, unlike walls, are built anew with the network's models and losses.
void RebuildCityParts(OpticElement& network) {
    for (CityPart* part : network.cityParts) {
        PassParameters(network, *part,
                       {PN_TRCMIN, PN_MED, PN_THICKNESS, PN_BARREFMDL, PN_BARREFSPAR, PN_BARREFALPAR, PN_BARTRNMDL,
                        PN_BARLOSMDL, PN_BARDIFMDL, PN_BARDIFANGDEP, PN_BARDIFEXP, PN_RAYGAP, PN_DIFFANG, PN_SHOW,
                        PN_WHOWAS, PN_COLOR, PN_BRGHT});
        OpticElement::passLossValues(network.wallResponses.get(), &part->responses());
        part->SetUpdateQuickSet(true, false);
        part->QuickSetToChildren(true);
    }
}

void BuildSlab(OpticElement& network, const Slab& slab) {
    Barrier& barrier = *network.barriers.emplace_back(network.CreateChild<Barrier>());
    barrier.SetName(slab.name);
    barrier.transient = true;
    OpticElement::passLossValues((network.*slab.losses).get(), &barrier.responses());

    Set(barrier, PN_THICKNESS, network.GetParameterValueOr(slab.thickness, defaultSlabThicknessM));
    if (slab.overhead)
        Set(barrier, PN_HEIGHT, network.GetParameterValueOr(PN_HEIGHT, defaultHeightM));
    PassParameters(network, barrier, {PN_XMIN, PN_XMAX, PN_YMIN, PN_YMAX, PN_SIZ});
    Set(barrier, PN_MED, network.GetParameterValueOr(slab.material, std::string()));
    Set(barrier, PN_BARLOSMDL, PV_LOSS_CONDUCT_THICKNESS);
    Set(barrier, PN_ORIENTATION, PV_ORIENTATION_HORIZONTAL);
    Set(barrier, PN_RDET, PV_DETAIL_VERY_LOW);
    barrier.QuickSetToChildren(true);
    // A drawn ceiling would hide the rooms.
    if (slab.overhead)
        barrier.renderWithParent = false;
}

void ReplaceSlabs(OpticElement& network) {
    const bool wanted = IsBuilding(network) && network.GetParameterValueOr(PN_TRACEDIM, NUM_DIM_2D) == NUM_DIM_3D;
    for (const Slab& slab : slabs) {
        network.RemoveChildrenIf(
            [&](const SimObject* child) { return child->TestName(slab.name) && child->TestType("Barrier"); }, true);
        if (wanted)
            BuildSlab(network, slab);
    }
}

Interface& MakeOuterLimit(OpticElement& network) {
    Interface& limit = *network.NewStructureFace();
    limit.SetName(outerLimitName);
    limit.SetAvailableVolumes(&network.volumes);
    ApplySettings(limit, {{PN_TYP, PV_TYPE_CLOSED_SURFACE}, {PN_SURFSHAP, PV_SURFACE_CUBE}, {PN_RDET, PV_DETAIL_LOW}});
    return limit;
}

/// A cube well clear of the area. It ends every ray that nothing else stops, and so gives those rays their length.
void UpdateOuterLimit(OpticElement& network) {
    auto* existing = dynamic_cast<Interface*>(network.GetChildNamed(outerLimitName));
    if (network.TestParameterValue(PN_SYSOUT, PV_FALSE)) {
        network.RemoveChild(existing, true);
        return;
    }
    Interface& limit = existing ? *existing : MakeOuterLimit(network);

    double halfSideM = network.GetParameterValueOr(PN_SIZ, defaultSizeM);
    for (const eParamName bound : {PN_XMIN, PN_XMAX, PN_YMIN, PN_YMAX})
        halfSideM = std::max(halfSideM, 2 * std::abs(network.GetParameterValueOr(bound, 0.0)));
    ApplySettings(limit, {{PN_SPHERRAD, halfSideM}, {PN_SIZ, 2 * halfSideM}, {PN_SHOW, PV_FALSE}});
    limit.QuickSetToChildren(true);
    limit.ApplyTransformation(true);

    if (Volume* openSpace = Volume::Default()) {
        limit.AddVolume(openSpace);
        PassParameters(network, *openSpace, {PN_VOLPROPMDL, PN_VOLPROPEXP});
    }
    limit.reflectOn = false;
    limit.transmitOn = false;
    limit.reflectRatio = 0.0;
    limit.transmitRatio = 0.0;
}

} // namespace

void BuildNetwork(OpticElement& network) {
    ImportFloorPlan(network);
    if (HasWalls(network)) {
        // A network's own space is the default volume. The volumes inside its thick walls are the walls' affair.
        network.RemoveChildrenIf([](const SimObject* child) { return child->TestType("Volume") && !child->transient; },
                                 true);
        ApplyPropagationPreset(network);
        if (!network.GetParameterp(PN_HEIGHT))
            ApplySettings(network, {{PN_HEIGHT, defaultHeightM}});
        PassModelsToWalls(network);
        RebuildCityParts(network);
    }
    RestoreNetworkEnclosure(network);
    ApplyBandAndChannel(network);
}

void RestoreNetworkEnclosure(OpticElement& network) {
    ReplaceSlabs(network);
    UpdateOuterLimit(network);
}
