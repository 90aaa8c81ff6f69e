#include "engine/propagation/PathLoss.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numbers>
#include <optional>

namespace {

// The outdoor models assume these antenna heights, whatever the scene.
constexpr double baseStationM = 10;
constexpr double terminalM = 1.5;

double HeightGainDb(double perDecade) {
    return perDecade * std::log10(baseStationM) + perDecade * std::log10(terminalM);
}

/// The last frequency that a thread worked out the logarithm of, for LogFrequency.
struct LastLogFrequency {
    std::uint64_t wavelengthBits = 0;
    bool winner2 = false;
    bool known = false;
    double logF = 0;
};
thread_local LastLogFrequency lastLogFrequency;

/// Out of line, so that the bounds of the path gain, which nearly always find the frequency known, call nothing and
/// keep no registers for a call.
[[gnu::noinline, gnu::cold]] double NewLogFrequency(std::uint64_t wavelengthBits, bool winner2) {
    constexpr double winnerReferenceGhz = 5;
    const double ghz = speedOfLight / std::bit_cast<double>(wavelengthBits) / 1e9;
    lastLogFrequency = {wavelengthBits, winner2, true, std::log10(winner2 ? ghz / winnerReferenceGhz : ghz)};
    return lastLogFrequency.logF;
}

/// The logarithm of the frequency that the empirical models take, in GHz or, for WINNER II, over its reference.
/// The rays of a beam share their wavelength, so each thread keeps the last one it worked out; its bits are those of
/// working it out again.
[[gnu::always_inline]] inline double LogFrequency(double wavelengthM, bool winner2) {
    const auto bits = std::bit_cast<std::uint64_t>(wavelengthM);
    const LastLogFrequency& last = lastLogFrequency;
    if (!last.known || last.wavelengthBits != bits || last.winner2 != winner2)
        return NewLogFrequency(bits, winner2);
    return last.logF;
}

/// Calls `use(loss)` with the model's loss in dB as a function of logD, and returns what it returns. At a given
/// distance the loss grows with logD, and so does its computed value: rounding never turns round the order of two
/// sums, of two products by the same positive factor or of two maxima. So its value at a logD between two others lies
/// between its values at those two, to the last bit. The distance itself only picks the side of the breakpoint.
template <class Use>
auto WithEmpiricalLoss(eParamValue model, double distanceM, double logF, double wavelengthM, Use use) {
    switch (model) {
    case PV_PATHLOSS_ITU_INH_LOS:
        return use([logF](double logD) { return 16.9 * logD + 32.8 + 20 * logF; });
    case PV_PATHLOSS_ITU_INH_NLOS:
        return use([logF](double logD) { return 43.3 * logD + 11.5 + 20 * logF; });
    case PV_PATHLOSS_ITU_UMI_LOS:
        return use([logF](double logD) {
            return std::max(22 * logD + 28 + 20 * logF, 40 * logD + 7.8 - HeightGainDb(18) + 2 * logF);
        });
    case PV_PATHLOSS_WINNER_II_A1:
        return use([logF](double logD) { return 18.7 * logD + 46.8 + 20 * logF; });
    case PV_PATHLOSS_WINNER_II_B1:
        return use([logF](double logD) {
            return std::max(22.7 * logD + 41 + 20 * logF, 40 * logD + 9.45 - HeightGainDb(17.3) + 2.7 * logF);
        });
    default:
        const double breakpointM = 4 * (baseStationM - 1) * (terminalM - 1) / wavelengthM;
        if (distanceM < breakpointM)
            return use([logF](double logD) { return 22.7 * logD + 27 + 20 * logF; });
        return use([logF](double logD) { return 40 * logD + 7.56 - HeightGainDb(17.3) + 2.7 * logF; });
    }
}

bool IsEmpirical(eParamValue model) {
    return model >= PV_PATHLOSS_ITU_INH_LOS && model <= PV_PATHLOSS_WINNER_PLUS;
}

bool IsWinner2(eParamValue model) {
    return model == PV_PATHLOSS_WINNER_II_A1 || model == PV_PATHLOSS_WINNER_II_B1;
}

double Amplitude(double distanceM, double wavelengthM) {
    return wavelengthM / (4 * std::numbers::pi * distanceM);
}

/// Where std::log10 of a positive normal number lies: its binary exponent places it within log10(2), and the margin
/// is far wider than the rounding of std::log10 and of these products.
struct Log10Range {
    double low;
    double high;
};

std::optional<Log10Range> Log10Bounds(double value) {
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

} // namespace

double PathGainDb(eParamValue model, double exponent, double distanceM, double wavelengthM) {
    if (IsEmpirical(model)) {
        const double logD = std::log10(distanceM);
        return -WithEmpiricalLoss(model, distanceM, LogFrequency(wavelengthM, IsWinner2(model)), wavelengthM,
                                  [logD](auto loss) { return loss(logD); });
    }
    const double amplitude = Amplitude(distanceM, wavelengthM);
    if (model == PV_NONE || model == PV_PATHLOSS_FREE_SPACE)
        return 2 * ToDecibels(amplitude);
    if (model == PV_PATHLOSS_EXPONENT)
        return exponent * ToDecibels(amplitude);
    return ToDecibels(std::pow(amplitude, exponent));
}

std::optional<GainBoundsDb> PathGainBoundsDb(eParamValue model, double exponent, double distanceM, double wavelengthM) {
    if (IsEmpirical(model)) {
        // The frequency first, so that nothing need be kept across the call that a new one takes.
        const double logF = LogFrequency(wavelengthM, IsWinner2(model));
        const std::optional<Log10Range> logD = Log10Bounds(distanceM);
        if (!logD)
            return std::nullopt;
        return WithEmpiricalLoss(model, distanceM, logF, wavelengthM, [logD = *logD](auto loss) {
            return GainBoundsDb{-loss(logD.high), -loss(logD.low)};
        });
    }
    const bool freeSpace = model == PV_NONE || model == PV_PATHLOSS_FREE_SPACE;
    if (!freeSpace && !(model == PV_PATHLOSS_EXPONENT && std::isfinite(exponent)))
        return std::nullopt;
    const double amplitude = Amplitude(distanceM, wavelengthM);
    const double factor = freeSpace ? 2 : exponent;
    // Below the floor ratio the gain takes no logarithm at all.
    if (amplitude < floorRatio)
        return GainBoundsDb{factor * floorDb, factor * floorDb};
    const std::optional<Log10Range> logA = Log10Bounds(amplitude);
    if (!logA)
        return std::nullopt;
    // As in ToDecibels; a negative exponent turns the order round.
    const double atLow = factor * (10 * logA->low);
    const double atHigh = factor * (10 * logA->high);
    return GainBoundsDb{std::min(atLow, atHigh), std::max(atLow, atHigh)};
}

bool PathGainFallsWithDistance(eParamValue model, double exponent) {
    if (model == PV_PATHLOSS_WINNER_PLUS)
        return false; // its two formulas do not meet at the breakpoint
    const bool fixedSlope = model == PV_NONE || model == PV_PATHLOSS_FREE_SPACE ||
                            (model >= PV_PATHLOSS_ITU_INH_LOS && model <= PV_PATHLOSS_WINNER_II_B1);
    return fixedSlope || exponent >= 0;
}

double KnifeEdgeLossDb(double v) {
    const double shifted = v - 0.1;
    return 6.9 + 20 * std::log10(std::sqrt(shifted * shifted + 1) + shifted);
}
