#pragma once

#include "engine/objects/Component.h"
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

/// What the face of the thin wall built last inherited: a wall given the same values gives its face the same values by
/// the same steps, as all that they read besides the shared values is read from the wall's (see WallReadings), so the
/// face takes them from here.
struct KeptThinFace {
    /// The wall's values (see Component::GivenValuesSource); 0 for none.
    std::uint64_t source = 0;
    Component::InheritedValues values;
};
