#pragma once

#include "engine/parameters/ParamTypes.h"

#include <optional>

/// The first and the last of a run of keywords or numeric keywords.
struct KeyRange {
    int first = noParamKey;
    int last = noParamKey;

    constexpr bool IsSet() const { return first != noParamKey && last != noParamKey; }
    bool operator==(const KeyRange&) const = default;
};

/// Whether changing a parameter calls for a new simulation.
enum class ReSim {
    Unchanged,
    Always,
    Never,
    ExceptInBuildings,
    ExceptInStructures, ///< Buildings, cities, rural regions and tunnels.
};

/// What a name brings with it. An unset flag or range leaves the parameter's own as it is.
struct ParamDefaults {
    eParamType type = PT_INV;
    eParamOptionsType options = PO_NONE;
    eParamGroup group = PG_NONE;
    std::optional<bool> includeZero{};
    ReSim reSim = ReSim::Unchanged;
    KeyRange range{};
    bool showOptions = true;
    bool hiddenInDataTree = false;
};

ParamDefaults DefaultsOf(eParamName name);

/// Where to look up a keyword read from a file, for the names that hold keywords without having a range.
KeyRange FallbackKeywordRange(eParamName name);
