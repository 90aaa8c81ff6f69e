#pragma once

#include "engine/parameters/ParamValue.h"

#include <cstdint>

/// What a barrier's build reads of its settings before it makes a piece. The walls of a building are most often given
/// the very same values one after another (see Component::GivenValuesSource), so their owner keeps what the last of
/// them read, and a wall given the same values takes it from there.
struct WallReadings {
    /// The values that they were read from; 0 for none.
    std::uint64_t source = 0;
    eParamValue orientation = PV_ORIENTATION_VERTICAL;
    // Read only for an upright wall: a slab reads its own.
    bool reflect = true;
    bool transmit = true;
    double reflectRatio = 1.0;
    double transmitRatio = 1.0;
    eParamValue renderDetail = PV_DETAIL_MEDIUM;
    double base = 0.0;
    double height = 0.0;
    double thickness = 0.0;
    bool thin = false; ///< Whether each segment is one surface, whose thickness acts only through its loss.
};
