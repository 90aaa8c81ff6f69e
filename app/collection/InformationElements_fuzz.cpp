// Feeds every input to the reader of the information elements of a scan result, as a network's beacon brings them,
// and checks that what it makes of them is in range. Built by the "fuzz" preset, with clang under the address and
// undefined-behaviour sanitizers:
//
//   cmake --preset fuzz
//   cmake --build build-fuzz --target InformationElements_fuzz
//   mkdir -p corpus && build-fuzz/bin/InformationElements_fuzz corpus app/collection/fuzz-seeds/elements \
//         -dict=app/collection/InformationElements_fuzz.dict -timeout=1 -rss_limit_mb=2048
//
// The first byte of an input is the channel, the second and third the capability field, the rest the elements. The
// seeds are the elements of networks of every generation on both bands: rates alone, HT, VHT and HE capabilities and
// operation, open, WEP, WPA, WPA2 and WAPI security, hidden names and vendor elements.

#include "app/collection/InformationElements.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    const int channel = data[0];
    const int capability = data[1] | data[2] << 8;
    const QByteArray elements(reinterpret_cast<const char*>(data + 3), int(size - 3));
    const _APDetails network = DescribeNetwork(channel, capability, elements);
    if (network.maxRateMbps < 0 || network.channel != channel)
        __builtin_trap();
    // The name is text to show and to store: no control character, and nothing that is lost on the way to UTF-8.
    for (const QChar c : network.ssid)
        if (c.category() == QChar::Other_Control)
            __builtin_trap();
    if (QString::fromUtf8(network.ssid.toUtf8()) != network.ssid)
        __builtin_trap();
    return 0;
}
