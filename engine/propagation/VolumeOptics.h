#pragma once

#include "engine/parameters/ParamValue.h"

#include <optional>

/// What a volume tells the rays that travel in it. Without a model or an exponent a ray keeps its own.
struct VolumeOptics {
    double refractiveIndex = 1.0; ///< The medium's; a fixed index bends rays but does not lengthen their path.
    std::optional<eParamValue> propagationModel;
    std::optional<double> pathLossExponent;
};
