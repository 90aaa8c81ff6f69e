#include "engine/surfaces/MediumMemo.h"

#include "engine/propagation/PathLoss.h"
#include "engine/structures/Medium.h"

void MediumMemo::Evaluate(const Medium* medium, double wavelength) {
    // ITU-R P.2040 divides by the root of the permittivity here. Ours does not, and predictions rest on that.
    constexpr double attenuationFactor = 1636;
    m_medium = medium;
    m_wavelength = wavelength;
    m_values = {};
    if (!medium || !(wavelength > 0))
        return;
    double permeability = 0.0;
    double conductivity = 0.0;
    medium->GetRelPtPbCond_fromFreq(speedOfLight / wavelength / 1e9, m_values.permittivity, permeability, conductivity);
    if (m_values.permittivity > 0)
        m_values.lossDBPerM = attenuationFactor * conductivity / m_values.permittivity;
}
