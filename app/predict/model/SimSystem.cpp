#include "app/predict/model/SimSystem.h"

#include "app/document/plan/Catalogues.h"
#include "app/predict/model/RadioPlan.h"

namespace {

constexpr std::pair<const char*, eMedium> kMaterialNumbers[] = {{"concrete", MEDIUM_CONCRETE},
                                                                {"brick", MEDIUM_BRICK},
                                                                {"plasterboard", MEDIUM_PLASTERBOARD},
                                                                {"wood", MEDIUM_WOOD},
                                                                {"glass", MEDIUM_GLASS},
                                                                {"ceiling board", MEDIUM_CEILINGBOARD},
                                                                {"chipboard", MEDIUM_CHIPBOARD},
                                                                {"floorboard", MEDIUM_FLOORBOARD},
                                                                {"metal", MEDIUM_METAL},
                                                                {"very dry ground", MEDIUM_VERYDRYGROUND},
                                                                {"medium dry ground", MEDIUM_MEDIUMDRYGROUND},
                                                                {"wet ground", MEDIUM_WETGROUND}};

struct ChannelBlock {
    int first;
    int last;
    int step;
    eChannel firstIndex;
};

constexpr ChannelBlock kChannelBlocks[] = {
    {1, 14, 1, 1}, {34, 48, 2, 29}, {52, 64, 4, 37}, {100, 140, 4, 41}, {149, 165, 4, 52}};

constexpr double kRayGapsByDetail[] = {2, 6, 3};
constexpr int kTraceLimit = 6;

/// A radio's heading counts from the top of the plan, the server's from its right.
constexpr double kHeadingOfPlanTop = -90;

e_AccessPoint_ ToAccessPoint(const _RadioInfo& radio, double ceilingHeight) {
    e_AccessPoint_ accessPoint;
    accessPoint.location = {radio.position.x, radio.position.z, AntennaHeight(radio, ceilingHeight)};
    accessPoint.channel = ChannelIndex(radio.channel);
    accessPoint.power = radio.power / 1000.0;
    accessPoint.gain = radio.gain;
    accessPoint.radPattern = radio.pattern == AntennaPattern::Omni     ? RADPATTERN_OMNI
                             : radio.pattern == AntennaPattern::Dipole ? RADPATTERN_DIPOLE
                                                                       : RADPATTERN_BEAMWIDTH;
    accessPoint.gainBeamWidth = radio.beamWidth;
    accessPoint.gainBeamHeight = radio.beamHeight;
    accessPoint.rotateVertical = radio.rotateVertical;
    accessPoint.rotateHorizontal = radio.rotateHorizontal + kHeadingOfPlanTop;
    accessPoint.size = radio.size / 1000.0;
    return accessPoint;
}

} // namespace

int DetailLevelIndex(int detailValue) {
    return detailValue <= int(SimDetail::Low) ? 0 : detailValue <= int(SimDetail::Medium) ? 1 : 2;
}

SimulationParameters SetSimulationParameters(const PredictProperties& properties) {
    const int level = DetailLevelIndex(int(properties.simDetail));
    const int model = properties.pathLossModel == PathLossModel::LOS         ? PATHLOSS_INDOOR_LOS
                      : properties.pathLossModel == PathLossModel::Freespace ? PATHLOSS_EXPONENT
                                                                             : PATHLOSS_INDOOR_NLOS;
    return {level == 0, kRayGapsByDetail[level], kTraceLimit, model, properties.exponent, level};
}

SampleGrid SampleGrid::Covering(double widthM, double depthM) {
    // On a large floor the number of points grows only with the logarithm of its size.
    const double longer = std::max(widthM, depthM);
    const double spacing = longer < 41 ? 2 : longer / std::trunc(4 * std::log2(longer) + 1);
    const auto pointsOver = [spacing](double length) { return int((length + 0.001) / spacing) + 1; };
    return {widthM, depthM, spacing, pointsOver(widthM), pointsOver(depthM)};
}

SimBuilding SimBuilding::From(const PredictivePlan& plan, double widthM, double depthM) {
    return {plan.properties, SetSimulationParameters(plan.properties), SampleGrid::Covering(widthM, depthM),
            BuildBarrierList(plan)};
}

std::vector<SimRadio> GetCheckedAccessPoints(const PredictivePlan& plan) {
    std::vector<SimRadio> radios;
    for (const _RadioInfo& radio : plan.radios.Items()) {
        if (plan.checkedRadios.contains(radio.id))
            radios.push_back({radio.id, ToAccessPoint(radio, plan.properties.ceilingHeight)});
    }
    return radios;
}

SystemPtr BuildSystem(const SimBuilding& building, const e_AccessPoint_& accessPoint) {
    const auto& [properties, parameters, grid, walls] = building;
    SystemPtr system(NewSystem());
    system->xMax = grid.widthM;
    system->yMin = -grid.depthM;
    system->only2d = parameters.only2d;
    system->rayGap = parameters.rayGap;
    system->traceLimit = parameters.traceLimit;
    system->pathLoss_model = parameters.pathLossModel;
    system->pathLoss_Exp = parameters.pathLossExponent;
    system->height = properties.ceilingHeight;
    system->ceilingMaterial = MaterialNumber(properties.ceilingMaterial);
    system->ceilingThickness = properties.ceilingThickness;
    system->floorMaterial = MaterialNumber(properties.floorMaterial);
    system->floorThickness = properties.floorThickness;

    ListAppender barriers(system->barriers);
    for (const WallSlab& slab : walls) {
        e_Barrier_& barrier = barriers.Append();
        barrier.points = NewVector(slab.start.x, slab.start.z, 0);
        barrier.points->next = NewVector(slab.end.x, slab.end.z, 0);
        barrier.height_lower = slab.lower;
        barrier.height_upper = slab.upper;
        barrier.thickness = slab.thickness;
        barrier.medium = MaterialNumber(slab.materialRow);
    }

    *NewAccessPoint(system.get()) = accessPoint;

    ListAppender points(system->samplePoints);
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column) {
            points.Append().location = {column * grid.spacingM, row * grid.spacingM - grid.depthM,
                                        properties.samplePointHeight};
        }
    }
    return system;
}

eChannel ChannelIndex(int channel) {
    for (const ChannelBlock& block : kChannelBlocks) {
        if (channel >= block.first && channel <= block.last)
            return block.firstIndex + (channel - block.first) / block.step;
    }
    return CHANNEL_FIRST;
}

eMedium MaterialNumber(int row) {
    if (row < 0 || row >= std::ssize(MaterialTable()))
        return MEDIUM_NONE;
    for (const auto& [name, number] : kMaterialNumbers) {
        if (MaterialTable()[row].name == name)
            return number;
    }
    return MEDIUM_NONE;
}
