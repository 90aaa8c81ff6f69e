#pragma once

#include "engine/parameters/ParamValue.h"

class Component;

/// A refractive index that changes with the distance from a centre or an axis.
struct GradedIndex {
    struct Sample {
        double index;
        double slope; ///< Of the index, outwards.
    };

    static GradedIndex Read(const Component& volume, double radius);
    Sample At(double distance) const;

    eParamValue profile = PV_INDEX_FLAT;
    double radius = 0.0;
    double minIndex = 1.0;
    double maxIndex = 2.0;
    double peakWidth = 0.1;  ///< Of the gaussian, as a share of the radius.
    double peakOffset = 0.8; ///< Likewise.
    double exponent = 2.0;   ///< Of the power law.
};
