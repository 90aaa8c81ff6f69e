#include "engine/surfaces/MediumMemo.h"

#include "engine/propagation/PathLoss.h"
#include "engine/structures/Medium.h"

void MediumMemo::Evaluate(const Medium* medium, double wavelength) {
    m_medium = medium;
    m_wavelength = wavelength;
    m_values = {};
    if (!medium || !(wavelength > 0))
        return;
    double permeability = 0.0;
    double conductivity = 0.0;
    const double frequencyGHz = speedOfLight / wavelength / 1e9;
    medium->GetRelPtPbCond_fromFreq(frequencyGHz, m_values.permittivity, permeability, conductivity);
    m_values.lossDBPerM = medium->AttenuationDBPerM(frequencyGHz);
}
