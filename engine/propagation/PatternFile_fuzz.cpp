// Feeds every input to the antenna pattern readers: a first byte that is even makes the rest a ".pat" file, an odd one
// an ".apf" file. The cuts read are then asked for the power ratio all round the antenna, as a radio's pattern is when
// rays leave it. Built by the "fuzz" preset, with clang under the address and undefined-behaviour sanitizers:
//
//   cmake --preset fuzz
//   cmake --build build-fuzz --target PatternFile_fuzz
//   mkdir -p corpus && build-fuzz/bin/PatternFile_fuzz corpus engine/propagation/fuzz-seeds \
//         -dict=engine/propagation/PatternFile_fuzz.dict -timeout=1 -rss_limit_mb=2048
//
// The seeds are small patterns of both kinds as makers publish them: a panel and a sector with horizontal and
// vertical cuts, line ends of both kinds, a vertical cut that runs off the end of the file, and numbers that are no
// numbers or far out of range.

#include "engine/propagation/PatternFile.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::istringstream file(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    PatternCuts cuts;
    PatternFacts facts;
    if (data[0] % 2 == 0) {
        std::ostringstream messages;
        if (!ReadPatFile(file, cuts, facts, messages))
            return 0;
    } else {
        ReadApfFile(file, 6, cuts, facts);
    }
    volatile double sum = 0;
    for (int azimuth = -180; azimuth <= 540; azimuth += 15)
        for (int depression = -90; depression <= 90; depression += 15)
            sum = sum + cuts.Ratio(azimuth, depression);
    return 0;
}
