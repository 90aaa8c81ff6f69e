#pragma once

#include "protocol/SystemRecords.h"

/// What SystemBuilder::GetSystemFromParams makes: a square area about the origin.
struct SystemParams {
    const e_Vector_* apLocation = nullptr;
    bool only2d = true;
    double size = 20.0;
    /// Any positive count makes one access point.
    int apCount = 1;
    /// One point, a line of up to eight, or a circle of more.
    int sampleCount = 1;
    /// Any positive count makes one wall; the estimate charges for all of them.
    int wallCount = 0;
    double wallHeight = 3.0;
    int medium = MEDIUM_CONCRETE;
    int radPattern = RADPATTERN_OMNI;
    double gainBeamWidth = 45.0;
    double gainBeamHeight = 360.0;
    double rotateVertical = 0.0;
    double rotateHorizontal = 0.0;
};

/// Ready-made systems, for trying the engine without the planner.
class SystemBuilder {
public:
    virtual ~SystemBuilder() = default;

    /// The synthetic layouts 0 to 6; null for any other number.
    SystemPtr GetSystem(int number, bool unused = false) const;
    /// Each sample point carries a free-space estimate as its expected power.
    SystemPtr GetSystemFromParams(const SystemParams& params) const;
    /// Null when the file cannot be read.
    SystemPtr GetSystemFromFile(const char* path) const;
    /// An office floor with an expected power at each of 100 points.
    virtual SystemPtr GetCustomSystem() const;

    /// A wall from 1 m below the floor to 3 m above it.
    e_Barrier_* AddBarrier(e_System_* system, double x1, double y1, double x2, double y2, double thickness,
                           eMedium medium) const;

    // The settings of the custom system
    bool only2d = true;
    double rayGap = 2.0;
    int traceLimit = 5;
    bool thinBarrier = true;
};

e_SamplePoint_* AddSample(e_System_* system, double x, double y, double z, double expectedDbm);
