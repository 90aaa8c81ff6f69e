#include "engine/propagation/Signal.h"

#include "engine/propagation/PathLoss.h"

#include <numbers>

double Signal::getValueAtTime(double time, const Coordinates*, double retardedTime) {
    GetParameterValue(PN_LMDA, wavelength);
    GetParameterValue(PN_WAVFRM, waveform);
    GetParameterValue(PN_WAVLOP, envelope);
    GetParameterValue(PN_WAVDUR, duration);

    double carrier = 0;
    if (waveform == PV_WAVE_FLAT)
        carrier = 1;
    else if (waveform == PV_WAVE_SIN && wavelength != 0)
        carrier = std::sin(2 * std::numbers::pi * retardedTime * speedOfLight / wavelength);
    if (envelope != PV_ENVELOPE_GAUSSIAN)
        return carrier;

    const double width = duration * 0.5 * wavelength / speedOfLight;
    const double fromPeak = time - 2 * width;
    return width == 0 ? 0 : carrier * std::exp(-(fromPeak * fromPeak) / (width * width));
}
