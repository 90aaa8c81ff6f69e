#pragma once

#include "engine/objects/Component.h"

class Coordinates;

/// A source's field over time, for the finite-difference solver: a carrier times an envelope.
class Signal : public Component {
public:
    Signal() = default;
    /// Copies nothing.
    Signal(const Signal&) : Component() {}

    /// The carrier runs on the retarded time and the envelope on the plain one, both in seconds. A gaussian pulse
    /// peaks after PN_WAVDUR periods.
    double getValueAtTime(double time, const Coordinates* point, double retardedTime);

    bool QuickSetToChildren(bool) override { return true; }
    bool checkParams() override { return true; }
    using Component::ToRenderData;
    bool ToRenderData(ObjectRenderList*) override { return true; }

private:
    double wavelength = 1;
    eParamValue waveform = PV_WAVE_SIN;
    eParamValue envelope = PV_ENVELOPE_FLAT;
    double duration = 1;
};
