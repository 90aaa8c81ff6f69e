#pragma once

#include "app/predict/model/WallCutter.h"
#include "protocol/SystemRecords.h"

// Describes the plan to the simulation server. The server's x, y and z are the scene's x, z and y.

/// 0 for low, 1 for medium and 2 for high detail, whatever number a survey file held.
int DetailLevelIndex(int detailValue);

struct SimulationParameters {
    bool only2d = false;
    double rayGap = 0; ///< degrees
    int traceLimit = 0;
    int pathLossModel = PATHLOSS_INDOOR_NLOS;
    double pathLossExponent = 0;
    int detailLevel = 0;
};

SimulationParameters SetSimulationParameters(const PredictProperties& properties);

/// The points at which the power is predicted, row by row from the plan's top left corner. The last column and row may
/// stop up to one spacing short of the plan's edge.
struct SampleGrid {
    double widthM = 0; ///< of the plan
    double depthM = 0;
    double spacingM = 0;
    int columns = 0;
    int rows = 0;

    static SampleGrid Covering(double widthM, double depthM);
};

/// What the systems of all radios have in common.
struct SimBuilding {
    PredictProperties properties;
    SimulationParameters parameters;
    SampleGrid grid;
    std::vector<WallSlab> walls;

    static SimBuilding From(const PredictivePlan& plan, double widthM, double depthM);
};

struct SimRadio {
    int radioId = -1;
    e_AccessPoint_ accessPoint;
};

/// The ticked radios, by rising id.
std::vector<SimRadio> GetCheckedAccessPoints(const PredictivePlan& plan);
SystemPtr BuildSystem(const SimBuilding& building, const e_AccessPoint_& accessPoint);

/// The server's number for a Wi-Fi channel; that of channel 1 for one that it does not know.
eChannel ChannelIndex(int channel);
/// The server's number for a row of the material table.
eMedium MaterialNumber(int row);
