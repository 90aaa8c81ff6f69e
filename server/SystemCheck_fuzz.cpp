// Feeds every input to the server as the text of a message, and the system it carries, if any, to the checks that
// decide whether the server will calculate it: the values it cannot calculate and the scene too large to build. No
// prediction runs. Built by the "fuzz" preset, with clang under the address and undefined-behaviour sanitizers:
//
//   cmake --preset fuzz
//   cmake --build build-fuzz --target SystemCheck_fuzz
//   mkdir -p corpus && build-fuzz/bin/SystemCheck_fuzz corpus protocol/fuzz-seeds/messages \
//         -dict=protocol/ClientServerMessage_fuzz.dict -timeout=1 -rss_limit_mb=2048
//
// It shares the seeds and the dictionary of the message reader's target, whose systems are those the planner sends.

#include "server/ReceivedSystem_fuzz.h"
#include "server/SystemCheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::setLevel(OUTPUT_NONE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const SystemPtr system = ReceivedSystem(data, size);
    if (!system)
        return 0;
    const std::optional<std::string> uncalculable = FindUncalculableValue(*system);
    const std::optional<std::string> oversized = FindOversizedScene(*system);
    // A refusal is sent to the client as it stands, so it must say something.
    if ((uncalculable && uncalculable->empty()) || (oversized && oversized->empty()))
        __builtin_trap();
    return 0;
}
