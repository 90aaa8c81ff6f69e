// Feeds every input to the 3DS reader as a scene file, and holds each model it reads to what the importer takes for
// granted: triangles name points and normals that are there, all of them finite numbers, and the walk through the
// model meets each triangle once. Built by the "fuzz" preset, with clang under the address and undefined-behaviour
// sanitizers:
//
//   cmake --preset fuzz
//   cmake --build build-fuzz --target MODELCode_fuzz
//   mkdir -p corpus && build-fuzz/bin/MODELCode_fuzz corpus engine/import/fuzz-seeds/3ds \
//         -dict=engine/import/MODELCode_fuzz.dict -timeout=1 -rss_limit_mb=2048
//
// The seeds are small scenes: the building of the samples, and scenes of several objects, with materials, mapping
// coordinates, face groups, local frames and chunks the reader does not know. Each input goes through a file of this
// process's own under /tmp.

#include "engine/import/MODELCode.h"
#include "engine/import/ModelFiles_fuzz.h"

#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The reader names each file it loads on the standard output.
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = fuzz::WriteInput(data, size, ".3ds");
    MODELCode model;
    model.loadFile(path, size % 2 == 0);
    fuzz::CheckModel(model, fuzz::Normals::Held);
    return 0;
}
