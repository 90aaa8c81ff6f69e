#pragma once

#include "engine/evaluation/CommTask.h"
#include "engine/evaluation/ProcessInfo.h"
#include "engine/scene/ElementGroup.h"

/// What a client wants remembered about a calculation. The engine keeps it and does not read it.
struct CalculationDesc {
    std::array<bool, 2> flags = {};
    std::array<int, 2> counts = {};
    std::array<double, 2> values = {};
    std::string text;
};

/// A scene together with the records of a distributed calculation, none of which it owns. SimEvaluation calculates
/// within the process, so there are no other processes for these operations to steer.
class SimCalculator : public SimulationData {
public:
    bool SetSimData() { return true; }
    bool Setup() { return true; }
    bool Start() { return true; }
    bool Progress() { return true; }
    bool Pause() { return true; }
    bool Stop() { return true; }

    std::array<std::vector<SimCalcTask*>, 2> calcTasks;
    std::array<std::vector<CommTask*>, 2> commTasks;
    std::vector<DispatcherInfo*> dispatchers;
    ClientGuiInfo client;
};
