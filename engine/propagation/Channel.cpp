#include "engine/propagation/Channel.h"

#include "engine/objects/Component.h"

namespace {

struct Band {
    eParamValue band;
    eParamValue firstChannel;
    eParamValue lastChannel;
};

constexpr Band bands[] = {
    {PV_BAND_NONE, PV_CHANNEL_NONE, PV_CHANNEL_NONE},
    {PV_BAND_2_4_GHZ, PV_CHANNEL24_1, PV_CHANNEL24_14},
    {PV_BAND_5_GHZ, PV_CHANNEL5_183, PV_CHANNEL5_165},
};

} // namespace

void ApplyBandAndChannel(Component& radio) {
    eParamValue band = PV_NONE;
    const Parameter* channelParameter = radio.GetParameterp(PN_FREQCHAN);
    if (!channelParameter || !radio.GetParameterValue(PN_FREQBAND, band))
        return;
    // The range comes first: a loaded channel is a text such as "8", which names one channel in each band.
    if (const Band* row = std::ranges::find(bands, band, &Band::band); row != std::end(bands))
        radio.SetParameterValRange(PN_FREQCHAN, row->firstChannel, row->lastChannel);

    eParamValue channel = radio.GetParameterValueOr(PN_FREQCHAN, PV_NONE);
    if (const auto [first, last] = channelParameter->getParamLimits();
        first != noParamKey && (channel < first || channel > last))
        channel = static_cast<eParamValue>(first);
    radio.UpdateParameterValue(PN_FREQCHAN, channel);
    if (const double frequencyMhz = Parameter::channelFreqMap(channel); frequencyMhz > 0)
        radio.UpdateParameterValue(PN_FREQ, frequencyMhz, PU_HZ, PM_MEGA);
}
