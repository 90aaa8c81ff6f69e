// Feeds every input to the server as the text of a message, and a system it carries that passes the server's checks
// on to the building of its scene, as the server does before it starts a prediction; no prediction runs. Built by the
// "fuzz" preset, with clang under the address and undefined-behaviour sanitizers:
//
//   cmake --preset fuzz
//   cmake --build build-fuzz --target SystemScene_fuzz
//   mkdir -p corpus && build-fuzz/bin/SystemScene_fuzz corpus protocol/fuzz-seeds/messages \
//         -dict=protocol/ClientServerMessage_fuzz.dict -timeout=1 -rss_limit_mb=2048
//
// It shares the seeds and the dictionary of the message reader's target, whose systems are those the planner sends.

#include "engine/evaluation/SimEvaluation.h"
#include "engine/scene/OpticElement.h"
#include "engine/structures/SimulationResources.h"
#include "server/ReceivedSystem_fuzz.h"
#include "server/SystemCheck.h"
#include "server/SystemScene.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::setLevel(OUTPUT_NONE);
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;
    SimObject::resources().init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const SystemPtr system = ReceivedSystem(data, size);
    if (!system || FindUncalculableValue(*system) || FindOversizedScene(*system))
        return 0;
    SimEvaluation evaluation;
    OpticElement* network = evaluation.startNewSystem(PV_TYPE_BUILDING);
    if (!network)
        __builtin_trap();
    BuildScene(*system, *network);
    return 0;
}
