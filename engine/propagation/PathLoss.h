#pragma once

#include "engine/parameters/ParamValue.h"

#include <cmath>
#include <optional>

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

/// A range in which a gain lies, in dB.
struct GainBoundsDb {
    double low;
    double high;
};

/// Where PathGainDb of the same arguments lies, to the last bit of what it computes, found without the logarithm of
/// the distance; none for the models and values where that is not so simple. The bounds are some dB apart: enough to
/// decide most comparisons with a floor far below the power.
std::optional<GainBoundsDb> PathGainBoundsDb(eParamValue model, double exponent, double distanceM, double wavelengthM);

/// Whether a longer path never has more gain than a shorter one.
bool PathGainFallsWithDistance(eParamValue model, double exponent);

/// The loss in dB, positive, behind a knife edge with the Fresnel parameter v (ITU-R P.526).
double KnifeEdgeLossDb(double v);
