#include "app/document/Spectrum.h"

#include <algorithm>

const std::array<SpectrumChannel, 41> SpectrumChannelTable = [] {
    std::array<SpectrumChannel, 41> table{};
    auto row = table.begin();
    const auto add = [&row](int channel, int baseMhz, int halfWidthMhz) {
        const int centre = baseMhz + 5 * channel;
        *row++ = {channel, centre, centre - halfWidthMhz, centre + halfWidthMhz};
    };
    for (int channel = 1; channel <= 13; ++channel)
        add(channel, 2407, 11);
    for (int channel : {34,  36,  38,  40,  42,  44,  46,  48,  52,  56,  60,  64,  100, 104,
                        108, 112, 116, 120, 124, 128, 132, 136, 140, 149, 153, 157, 161, 165})
        add(channel, 5000, 10);
    return table;
}();

int SpectrumChannelIndex(int channel) {
    const auto found = std::ranges::find(SpectrumChannelTable, channel, &SpectrumChannel::channel);
    return found == SpectrumChannelTable.end() ? -1 : static_cast<int>(found - SpectrumChannelTable.begin());
}

int SpectrumLevel24(const Sweep& sweep, int byteIndex) {
    const int a = sweep[byteIndex], b = sweep[byteIndex + 1], c = sweep[byteIndex + 2];
    const int twoStrongest = a + b + c - std::max({a, b, c});
    return -((twoStrongest + 2) / 4);
}

int SpectrumLevel5(const Sweep& sweep, int index) {
    return -(sweep[index] / 2);
}
