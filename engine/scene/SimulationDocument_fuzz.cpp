// Feeds every input to the simulation reader as a saved simulation file: it is read from a file into the document, as
// opening one is, and the scene is built from it. A scene that was built is saved to a text again, and that text must
// build a scene too. Built by the "fuzz" preset, with clang under the address and undefined-behaviour sanitizers:
//
//   cmake --preset fuzz
//   cmake --build build-fuzz --target SimulationDocument_fuzz
//   mkdir -p corpus && build-fuzz/bin/SimulationDocument_fuzz corpus engine/scene/fuzz-seeds \
//         -dict=engine/scene/SimulationDocument_fuzz.dict -timeout=1 -rss_limit_mb=2048 -max_len=65536
//
// The seeds are simulations saved by the program: a room in 2-D with a wall, a radio and a test point, a glass wall
// in 3-D, a radio alone, and a file of another program's that holds no scene. Each input goes through a file of this
// process's own under /tmp.

#include "engine/import/ModelFiles_fuzz.h"
#include "engine/scene/FileReaderWriter.h"
#include "engine/scene/SimulationDocument.h"

#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The reader reports what it could not read on the standard output as well as in its logs.
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = fuzz::WriteInput(data, size, ".xml");
    SimulationDocument document;
    Document* read = &document;
    const bool built = DocumentToXmlFile().DocumentFromFile(path.c_str(), &read) && document.LoadDocumentToData();
    if (built && document.LoadDataToDocument(false)) {
        std::string saved;
        document.writeToString(saved);
        SimulationDocument again;
        if (!again.readFromCharArray(saved.c_str()) || !again.LoadDocumentToData())
            __builtin_trap();
    }
    // The logs collect every complaint of the process; the fuzzer needs none of them.
    ParvoBase::errorLog_p().ClearLog();
    ParvoBase::warningLog_p().ClearLog();
    return 0;
}
