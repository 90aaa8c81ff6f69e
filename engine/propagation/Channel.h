#pragma once

class Component;

/// Limits PN_FREQCHAN to the channels of PN_FREQBAND, moves a channel of another band to the first of this one, and
/// updates PN_FREQ, where there is one, to the channel's centre frequency. Needs both the band and the channel.
void ApplyBandAndChannel(Component& radio);
