// Feeds every input to the reader of a GPS receiver's sentences, a line at a time as the receiver's port gives them,
// and checks that a position it finds is on the globe. Built by the "fuzz" preset, with clang under the address and
// undefined-behaviour sanitizers:
//
//   cmake --preset fuzz
//   cmake --build build-fuzz --target GpsReceiver_fuzz
//   mkdir -p corpus && build-fuzz/bin/GpsReceiver_fuzz corpus app/collection/fuzz-seeds/gps \
//         -dict=app/collection/GpsReceiver_fuzz.dict -timeout=1 -rss_limit_mb=2048
//
// The seeds are short logs of the sentences that receivers send: fixes in GGA and RMC from several satellite systems
// and all four quarters of the globe, sentences without a fix, others that are read past, and lines broken off.

#include "app/collection/GpsReceiver.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    for (const QByteArray& line : bytes.split('\n')) {
        const auto position = ParseNmea(line + '\n');
        if (position && !(std::abs(position->latitude) <= 90 && std::abs(position->longitude) <= 180))
            __builtin_trap();
    }
    return 0;
}
