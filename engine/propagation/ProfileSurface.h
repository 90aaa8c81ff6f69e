#pragma once

#include "engine/geometry/VectorQUICK.h"
#include "engine/parameters/ParamValue.h"

#include <array>
#include <span>
#include <vector>

class BeamQUICK;

/// A vertex of a profile, relative to the centroid of the hits.
struct ProfileVertex {
    CoordQUICK position{3};
    double level = 0; ///< The value shown there, from 0 for the lowest to 1 for the highest.
};

using profileFlat = std::array<ProfileVertex, 3>;

struct ProfileSettings {
    eParamValue type = PV_NONE;
    int resolution = 0;     ///< Samples along a side of the grid.
    double heightRatio = 0; ///< The height of the highest value against the width of the profile.
    double gridSide = 0;
    CoordQUICK centroid{3};
};

struct ProfileSurface {
    std::vector<ProfileVertex> phasePoints;
    std::vector<profileFlat> flats;
    /// For the legend; without a title the profile shows no values.
    const char* title = nullptr;
    double lowValue = 0;
    double highValue = 1;
};

/// Builds the surface of one of the PV_PROFILE types. The three that are made of the tri-rays themselves move the
/// rays' end points into the frame of the centroid.
ProfileSurface BuildProfileSurface(std::span<BeamQUICK* const> beams, const ProfileSettings& settings);
