#include "engine/propagation/PathLoss.h"

#include <algorithm>
#include <numbers>

namespace {

// The outdoor models assume these antenna heights, whatever the scene.
constexpr double baseStationM = 10;
constexpr double terminalM = 1.5;

double HeightGainDb(double perDecade) {
    return perDecade * std::log10(baseStationM) + perDecade * std::log10(terminalM);
}

double EmpiricalLossDb(eParamValue model, double distanceM, double wavelengthM) {
    constexpr double winnerReferenceGhz = 5;
    const double ghz = speedOfLight / wavelengthM / 1e9;
    const bool winner2 = model == PV_PATHLOSS_WINNER_II_A1 || model == PV_PATHLOSS_WINNER_II_B1;
    const double logD = std::log10(distanceM);
    const double logF = std::log10(winner2 ? ghz / winnerReferenceGhz : ghz);
    switch (model) {
    case PV_PATHLOSS_ITU_INH_LOS:
        return 16.9 * logD + 32.8 + 20 * logF;
    case PV_PATHLOSS_ITU_INH_NLOS:
        return 43.3 * logD + 11.5 + 20 * logF;
    case PV_PATHLOSS_ITU_UMI_LOS:
        return std::max(22 * logD + 28 + 20 * logF, 40 * logD + 7.8 - HeightGainDb(18) + 2 * logF);
    case PV_PATHLOSS_WINNER_II_A1:
        return 18.7 * logD + 46.8 + 20 * logF;
    case PV_PATHLOSS_WINNER_II_B1:
        return std::max(22.7 * logD + 41 + 20 * logF, 40 * logD + 9.45 - HeightGainDb(17.3) + 2.7 * logF);
    default:
        const double breakpointM = 4 * (baseStationM - 1) * (terminalM - 1) / wavelengthM;
        return distanceM < breakpointM ? 22.7 * logD + 27 + 20 * logF
                                       : 40 * logD + 7.56 - HeightGainDb(17.3) + 2.7 * logF;
    }
}

} // namespace

double PathGainDb(eParamValue model, double exponent, double distanceM, double wavelengthM) {
    if (model >= PV_PATHLOSS_ITU_INH_LOS && model <= PV_PATHLOSS_WINNER_PLUS)
        return -EmpiricalLossDb(model, distanceM, wavelengthM);

    const double amplitude = wavelengthM / (4 * std::numbers::pi * distanceM);
    if (model == PV_NONE || model == PV_PATHLOSS_FREE_SPACE)
        return 2 * ToDecibels(amplitude);
    if (model == PV_PATHLOSS_EXPONENT)
        return exponent * ToDecibels(amplitude);
    return ToDecibels(std::pow(amplitude, exponent));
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
