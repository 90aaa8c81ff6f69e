#pragma once

#include "app/document/Records.h"

#include <array>

inline constexpr int kSweep24StartMhz = 2400;
inline constexpr int kSweep24BinsPerMhz = 3;
inline constexpr int kSweep24Size = 252;
inline constexpr int kSweep5StartMhz = 5160; ///< one bin per MHz
inline constexpr int kSweep5Size = 676;

/// The level in dBm of the MHz whose three bins start at `byteIndex`: the mean of the two strongest.
int SpectrumLevel24(const Sweep& sweep, int byteIndex);
int SpectrumLevel5(const Sweep& sweep, int index);

/// In whole MHz, so that the edges select bins without rounding.
struct SpectrumChannel {
    int channel;
    int centreMhz;
    int lowMhz;
    int highMhz;
};

/// Channels 1 to 13, then the 5 GHz channels in rising order.
extern const std::array<SpectrumChannel, 41> SpectrumChannelTable;

/// The channel's place in the table, or -1.
int SpectrumChannelIndex(int channel);
