#pragma once

#include "app/predict/model/BarrierGeometry.h"

/// The only kind of obstacle that the server knows: an upright slab of one material. Lengths are metres.
struct WallSlab {
    FloorVector start;
    FloorVector end;
    double lower = 0;
    double upper = 0;
    double thickness = 0;
    int materialRow = kNoMaterial;
};

/// Turns the plan's barriers into slabs. Walls are cut around their windows and doors, which become slabs of their
/// own, and furniture is replaced by a few slabs that stand in for it. No slab is empty.
std::vector<WallSlab> BuildBarrierList(const PredictivePlan& plan);

/// A stretch of a wall, in whole millimetres from its start, and a value above 0 that holds there.
struct WallInterval {
    int from = 0;
    int to = 0;
    int value = 0;
};

/// From `distance` to the next breakpoint, the largest value of any interval is `value`; 0 where there is none.
struct WallBreakpoint {
    int distance = 0;
    int value = 0;

    bool operator==(const WallBreakpoint&) const = default;
};

std::vector<WallBreakpoint> SplitWallIntervals(const std::vector<WallInterval>& intervals);
