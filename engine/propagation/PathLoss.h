#pragma once

#include "engine/parameters/ParamValue.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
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
/// The ratio of the field's amplitude at that distance to its amplitude at the source's reference: free space spreads
/// it over 4 pi d / lambda. PathGainDb and the bounds of PathGainBounds take it alike, to the bit.
inline double AmplitudeAt(double distanceM, double wavelengthM) {
    return wavelengthM / (4 * std::numbers::pi * distanceM);
}

double PathGainDb(eParamValue model, double exponent, double distanceM, double wavelengthM);

/// A range in which a gain lies, in dB.
struct GainBoundsDb {
    double low;
    double high;
};

/// Where std::log10 of a value lies.
struct Log10Range {
    double low;
    double high;
};

/// For a positive normal number: its binary exponent places it within log10(2), and the margin is far wider than the
/// rounding of std::log10 and of the products that the bounds below take of it.
inline std::optional<Log10Range> Log10Bounds(double value) {
    constexpr int mantissaBits = 52;
    constexpr int exponentBias = 1023;
    constexpr unsigned normalExponents = 0x7fe; // 1 to 0x7fe; 0 is zero or subnormal, 0x7ff infinite or NaN
    // The sign bit lies above the exponent, so a negative value falls outside as well.
    const auto biased = static_cast<unsigned>(std::bit_cast<std::uint64_t>(value) >> mantissaBits);
    if (biased - 1 >= normalExponents)
        return std::nullopt;
    const int binaryExponent = static_cast<int>(biased) - exponentBias; // value = 1.m 2^binaryExponent
    constexpr double log10Of2 = 0.301029995663981195;
    constexpr double margin = 1e-9;
    return Log10Range{binaryExponent * log10Of2 - margin, (binaryExponent + 1) * log10Of2 + margin};
}

/// The loss in dB of an empirical model on one side of its breakpoint, as a function of logD, the logarithm of the
/// distance in metres: one line, or the greater of two.
struct EmpiricalLossDb {
    /// slope logD + offset - heightGain + frequencyTerm, summed in that order; without a height gain the zero that
    /// is taken away changes no bit.
    struct Line {
        double At(double logD) const { return slope * logD + offset - heightGainDb + frequencyTermDb; }

        double slope = 0;
        double offset = 0;
        double heightGainDb = 0;
        double frequencyTermDb = 0;
    };

    /// At a given distance the loss grows with logD, and so does its computed value: rounding never turns round the
    /// order of two sums, of two products by the same positive factor or of two maxima.
    double At(double logD) const { return twoLines ? std::max(first.At(logD), second.At(logD)) : first.At(logD); }

    Line first;
    Line second;
    bool twoLines = false;
};

/// Where PathGainDb of one model, exponent and wavelength lies at a distance, to the last bit of what it computes,
/// found without the logarithm of the distance; none for the models and values where that is not so simple. The
/// bounds are some dB apart: enough to decide most comparisons with a floor far below the power. What does not depend
/// on the distance is worked out once, for the rays of a beam share it.
class PathGainBounds {
public:
    PathGainBounds(eParamValue model, double exponent, double wavelengthM);

    /// Whether these are the bounds for those arguments, to the bit.
    bool AreFor(eParamValue model, double exponent, double wavelengthM) const {
        return model == m_model && std::bit_cast<std::uint64_t>(exponent) == m_exponentBits &&
               std::bit_cast<std::uint64_t>(wavelengthM) == m_wavelengthBits;
    }

    std::optional<GainBoundsDb> At(double distanceM) const {
        if (m_kind == Kind::Empirical) {
            const std::optional<Log10Range> logD = Log10Bounds(distanceM);
            if (!logD)
                return std::nullopt;
            // The distance itself only picks the side of the breakpoint.
            const EmpiricalLossDb& loss = distanceM < m_breakpointM ? m_nearLoss : m_farLoss;
            return GainBoundsDb{-loss.At(logD->high), -loss.At(logD->low)};
        }
        if (m_kind == Kind::None)
            return std::nullopt;
        const double amplitude = AmplitudeAt(distanceM, m_wavelengthM);
        // Below the floor ratio the gain takes no logarithm at all.
        if (amplitude < floorRatio)
            return GainBoundsDb{m_factor * floorDb, m_factor * floorDb};
        const std::optional<Log10Range> logA = Log10Bounds(amplitude);
        if (!logA)
            return std::nullopt;
        // As in ToDecibels; a negative exponent turns the order round.
        const double atLow = m_factor * (10 * logA->low);
        const double atHigh = m_factor * (10 * logA->high);
        return GainBoundsDb{std::min(atLow, atHigh), std::max(atLow, atHigh)};
    }

private:
    enum class Kind { None, Empirical, Amplitude };

    eParamValue m_model;
    std::uint64_t m_exponentBits;
    std::uint64_t m_wavelengthBits;
    Kind m_kind = Kind::None;
    double m_wavelengthM;
    double m_factor = 0; ///< Of the amplitude's dB.
    double m_breakpointM = HUGE_VAL;
    EmpiricalLossDb m_nearLoss;
    EmpiricalLossDb m_farLoss;
};

/// The bounds at one distance, for a single use.
inline std::optional<GainBoundsDb> PathGainBoundsDb(eParamValue model, double exponent, double distanceM,
                                                    double wavelengthM) {
    return PathGainBounds(model, exponent, wavelengthM).At(distanceM);
}

/// Whether a longer path never has more gain than a shorter one.
bool PathGainFallsWithDistance(eParamValue model, double exponent);

/// The loss in dB, positive, behind a knife edge with the Fresnel parameter v (ITU-R P.526).
double KnifeEdgeLossDb(double v);
