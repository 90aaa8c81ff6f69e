#pragma once

#include "engine/scene/ParameterSetting.h"

#include <string_view>

/// What a group can add to its scene. The gaps divide the families.
enum eNewElementAction : int {
    NEW_SOURCE_POINT_360DEG = 2,
    NEW_SOURCE_POINT_180DEG = 3,
    NEW_SOURCE_POINT_90DEG = 4,
    NEW_SOURCE_POINT_45DEG = 5,
    NEW_SOURCE_POINT_15DEG = 6,
    NEW_SOURCE_POINT_5DEG = 7,
    NEW_SOURCE_POINT_1DEG = 8,
    NEW_SOURCE_PLANAR_SQUARE = 9,
    NEW_SOURCE_PLANAR_CIRCLE = 10,
    NEW_SOURCE_PLANAR_LINE = 11,
    NEW_SOURCE_PLANAR_CROSS = 12,
    NEW_MIRROR_PLANAR = 15,
    NEW_MIRROR_CV_PARABOLIC = 16,
    NEW_MIRROR_CV_SPHERICAL = 17,
    NEW_MIRROR_CX_PARABOLIC = 18,
    NEW_MIRROR_CX_SPHERICAL = 19,
    NEW_LENS_DCX_PARABOLIC = 22,
    NEW_LENS_DCX_SPHERICAL = 23,
    NEW_LENS_DCV_PARABOLIC = 24,
    NEW_LENS_DCV_SPHERICAL = 25,
    NEW_LENS_PCX_PARABOLIC = 26,
    NEW_LENS_PCX_SPHERICAL = 27,
    NEW_LENS_PCV_PARABOLIC = 28,
    NEW_LENS_PCV_SPHERICAL = 29,
    NEW_WAVEGUIDE_CIRCLE_2MM = 32,
    NEW_WAVEGUIDE_CIRCLE_10MM = 33,
    NEW_WAVEGUIDE_CIRCLE_25MM = 34,
    NEW_WAVEGUIDE_CIRCLE_100MM = 35,
    NEW_WAVEGUIDE_SQUARE_2MM = 36,
    NEW_WAVEGUIDE_SQUARE_10MM = 37,
    NEW_WAVEGUIDE_SQUARE_25MM = 38,
    NEW_WAVEGUIDE_SQUARE_100MM = 39,
    NEW_OBJECT_SPHERE = 42,
    NEW_OBJECT_CYLINDER = 43,
    NEW_OBJECT_BLOCK = 44,
    NEW_NETWORK_BUILDING = 47,
    NEW_NETWORK_URBAN_CITY = 48,
    NEW_NETWORK_SUBURBAN_CITY = 49,
    NEW_NETWORK_RURAL_AREA = 50,
    NEW_NETWORK_TUNNEL = 51,
    NEW_DETECTOR = 54,
    NEW_FDTD_VOLUME_1UM = 57,
    NEW_FDTD_VOLUME_10UM = 58,
    NEW_FDTD_VOLUME_100UM = 59,
    NEW_FDTD_VOLUME_1MM = 60,
    NEW_FDTD_VOLUME_10MM = 61,
    NEW_FDTD_VOLUME_100MM = 62,
    NEW_TRACE_VOLUME_1MM = 65,
    NEW_TRACE_VOLUME_10MM = 66,
    NEW_TRACE_VOLUME_100MM = 67,
    NEW_TRACE_VOLUME_1M = 68,
    NEW_TRACE_VOLUME_10M = 69,
    NEW_TRACE_VOLUME_100M = 70,
    NEW_GROUP = 73,
};

struct ElementPreset {
    eNewElementAction number;
    std::string_view name;
    ParameterSettings settings;
};

/// The tables by frequency that a family's elements start with.
enum class PresetTables { None, ReceiverGains, Losses };

/// Presets that share most of their settings. A preset's own are applied between `first` and `last`.
struct PresetFamily {
    ParameterSettings first;
    std::vector<ElementPreset> presets;
    ParameterSettings last;
    PresetTables tables = PresetTables::None;
};

/// Buildings, cities and tunnels. Every prediction starts from the building.
PresetFamily NetworkPresets();
/// Sources, optical parts and calculation volumes.
std::vector<PresetFamily> OpticalPresets();
