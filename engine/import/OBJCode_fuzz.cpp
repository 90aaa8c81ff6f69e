// Feeds every input to the OBJ reader as a mesh file, and holds each model it reads to what the importer takes for
// granted: triangles name points that are there, points are finite numbers, and the walk through the model meets each
// triangle once. Built by the "fuzz" preset, with clang under the address and undefined-behaviour sanitizers:
//
//   cmake --preset fuzz
//   cmake --build build-fuzz --target OBJCode_fuzz
//   mkdir -p corpus && build-fuzz/bin/OBJCode_fuzz corpus engine/import/fuzz-seeds/obj \
//         -dict=engine/import/OBJCode_fuzz.dict -timeout=1 -rss_limit_mb=2048
//
// The seeds are small meshes as modelling programs write them: the building of the samples, faces with texture and
// normal numbers, negative (relative) numbers, polygons to fan, comments, groups and materials to pass over, and tabs
// and line ends of both kinds. Each input goes through a file of this process's own under /tmp.

#include "engine/import/ModelFiles_fuzz.h"
#include "engine/import/OBJCode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = fuzz::WriteInput(data, size, ".obj");
    OBJCode model;
    // Centring moves every point by the box's middle: a box of the largest finite numbers must not make one infinite.
    model.loadFile(path, size % 2 == 0);
    fuzz::CheckModel(model, fuzz::Normals::Unchecked);
    return 0;
}
