#pragma once

#include "engine/parameters/ParamValue.h"

#include <cmath>

/// In metres a second. The round figure is the one that the ITU-R and WINNER models are stated with.
constexpr double speedOfLight = 3e8;

/// Ratios and powers below this count as `floorDb`.
constexpr double floorRatio = 1e-12;
constexpr double floorDb = -120;

inline double ToDecibels(double ratio) {
    return ratio < floorRatio ? floorDb : 10 * std::log10(ratio);
}

inline double FromDecibels(double db) {
    return std::pow(10.0, db / 10);
}

/// The gain in dB, negative for a loss, of a path under one of the PV_PATHLOSS models. PV_NONE is free space. The
/// formulas are applied at any distance, also outside the range they were fitted to.
double PathGainDb(eParamValue model, double exponent, double distanceM, double wavelengthM);

/// Whether a longer path never has more gain than a shorter one.
bool PathGainFallsWithDistance(eParamValue model, double exponent);

/// The loss in dB, positive, behind a knife edge with the Fresnel parameter v (ITU-R P.526).
double KnifeEdgeLossDb(double v);
