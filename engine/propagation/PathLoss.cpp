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

/// An empirical model's loss on the two sides of its breakpoint; the breakpoint is infinite for a model without one.
struct EmpiricalModel {
    EmpiricalLossDb nearLoss;
    EmpiricalLossDb farLoss;
    double breakpointM = HUGE_VAL;
};

/// The formulas, each written as EmpiricalLossDb::Line sums it.
EmpiricalModel EmpiricalModelOf(eParamValue model, double logF, double wavelengthM) {
    using Line = EmpiricalLossDb::Line;
    const auto oneLine = [](Line line) {
        const EmpiricalLossDb loss{line, {}, false};
        return EmpiricalModel{loss, loss};
    };
    const auto twoLines = [](Line first, Line second) {
        const EmpiricalLossDb loss{first, second, true};
        return EmpiricalModel{loss, loss};
    };
    switch (model) {
    case PV_PATHLOSS_ITU_INH_LOS:
        return oneLine({16.9, 32.8, 0, 20 * logF});
    case PV_PATHLOSS_ITU_INH_NLOS:
        return oneLine({43.3, 11.5, 0, 20 * logF});
    case PV_PATHLOSS_ITU_UMI_LOS:
        return twoLines({22, 28, 0, 20 * logF}, {40, 7.8, HeightGainDb(18), 2 * logF});
    case PV_PATHLOSS_WINNER_II_A1:
        return oneLine({18.7, 46.8, 0, 20 * logF});
    case PV_PATHLOSS_WINNER_II_B1:
        return twoLines({22.7, 41, 0, 20 * logF}, {40, 9.45, HeightGainDb(17.3), 2.7 * logF});
    default:
        return {{{22.7, 27, 0, 20 * logF}, {}, false},
                {{40, 7.56, HeightGainDb(17.3), 2.7 * logF}, {}, false},
                4 * (baseStationM - 1) * (terminalM - 1) / wavelengthM};
    }
}

bool IsEmpirical(eParamValue model) {
    return model >= PV_PATHLOSS_ITU_INH_LOS && model <= PV_PATHLOSS_WINNER_PLUS;
}

bool IsWinner2(eParamValue model) {
    return model == PV_PATHLOSS_WINNER_II_A1 || model == PV_PATHLOSS_WINNER_II_B1;
}

bool IsFreeSpace(eParamValue model) {
    return model == PV_NONE || model == PV_PATHLOSS_FREE_SPACE;
}

} // namespace

double PathGainDb(eParamValue model, double exponent, double distanceM, double wavelengthM) {
    if (IsEmpirical(model)) {
        const EmpiricalModel empirical =
            EmpiricalModelOf(model, LogFrequency(wavelengthM, IsWinner2(model)), wavelengthM);
        return -(distanceM < empirical.breakpointM ? empirical.nearLoss : empirical.farLoss).At(std::log10(distanceM));
    }
    const double amplitude = AmplitudeAt(distanceM, wavelengthM);
    if (IsFreeSpace(model))
        return 2 * ToDecibels(amplitude);
    if (model == PV_PATHLOSS_EXPONENT)
        return exponent * ToDecibels(amplitude);
    return ToDecibels(std::pow(amplitude, exponent));
}

PathGainBounds::PathGainBounds(eParamValue model, double exponent, double wavelengthM)
    : m_model(model), m_exponentBits(std::bit_cast<std::uint64_t>(exponent)),
      m_wavelengthBits(std::bit_cast<std::uint64_t>(wavelengthM)), m_wavelengthM(wavelengthM) {
    if (IsEmpirical(model)) {
        const EmpiricalModel empirical =
            EmpiricalModelOf(model, LogFrequency(wavelengthM, IsWinner2(model)), wavelengthM);
        m_kind = Kind::Empirical;
        m_nearLoss = empirical.nearLoss;
        m_farLoss = empirical.farLoss;
        m_breakpointM = empirical.breakpointM;
        return;
    }
    const bool freeSpace = IsFreeSpace(model);
    if (freeSpace || (model == PV_PATHLOSS_EXPONENT && std::isfinite(exponent))) {
        m_kind = Kind::Amplitude;
        m_factor = freeSpace ? 2 : exponent;
    }
}

bool PathGainFallsWithDistance(eParamValue model, double exponent) {
    if (model == PV_PATHLOSS_WINNER_PLUS)
        return false; // its two formulas do not meet at the breakpoint
    const bool fixedSlope =
        IsFreeSpace(model) || (model >= PV_PATHLOSS_ITU_INH_LOS && model <= PV_PATHLOSS_WINNER_II_B1);
    return fixedSlope || exponent >= 0;
}

double KnifeEdgeLossDb(double v) {
    const double shifted = v - 0.1;
    return 6.9 + 20 * std::log10(std::sqrt(shifted * shifted + 1) + shifted);
}
