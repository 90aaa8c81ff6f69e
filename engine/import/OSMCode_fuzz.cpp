// Feeds every input to the map reader as an OpenStreetMap file, both as buildings and as the blocks of land cover,
// and holds each model it reads to what the importer takes for granted: triangles name points that are there, points
// are finite numbers, the walk through the model meets each triangle once, and every block has whole corners. Built by
// the "fuzz" preset, with clang under the address and undefined-behaviour sanitizers:
//
//   cmake --preset fuzz
//   cmake --build build-fuzz --target OSMCode_fuzz
//   mkdir -p corpus && build-fuzz/bin/OSMCode_fuzz corpus engine/import/fuzz-seeds/osm \
//         -dict=engine/import/OSMCode_fuzz.dict -timeout=1 -rss_limit_mb=2048
//
// The seeds are small maps as the map service exports them: the streets of the samples, buildings with heights and
// levels, parts of buildings, gardens, roads, water and woods, a way that names a node outside the extract, and
// relations, which are passed over. Each input goes through a file of this process's own under /tmp.

#include "engine/import/ModelFiles_fuzz.h"
#include "engine/import/OSMCode.h"

#include <cstdio>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The reader counts what it left out on the standard output.
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = fuzz::WriteInput(data, size, ".osm");
    {
        OSMCode model;
        model.loadFile(path, size % 2 == 0);
        fuzz::CheckModel(model, fuzz::Normals::Unchecked);
    }
    OSMCode model;
    std::vector<BlockData*> blocks;
    model.getBlockData(path, &blocks);
    std::vector<std::unique_ptr<BlockData>> owned(blocks.begin(), blocks.end());
    for (const BlockData* block : blocks) {
        if (!block || block->corners.size() % 3 != 0)
            __builtin_trap();
        for (double value : block->corners)
            if (!std::isfinite(value))
                __builtin_trap();
    }
    return 0;
}
