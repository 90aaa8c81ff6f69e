#pragma once

// What the fuzz targets of the model readers share: the readers take only paths, so each input is written to a file
// first, and every model that a reader gives is held to what its consumers take for granted.

#include "engine/import/ModelBase.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace fuzz {

/// A file or folder of the process's own under /tmp, so that several fuzzers can run at once; it goes when the
/// process ends.
class ScratchPath {
public:
    explicit ScratchPath(const char* ending) : path("/tmp/halvern-fuzz-" + std::to_string(getpid()) + ending) {}
    ~ScratchPath() { std::remove(path.c_str()); }
    ScratchPath(const ScratchPath&) = delete;
    ScratchPath& operator=(const ScratchPath&) = delete;

    const std::string path;
};

/// With the ending that the reader expects.
inline const std::string& InputPath(const char* ending) {
    static const ScratchPath scratch(ending);
    return scratch.path;
}

inline const std::string& WriteInput(const std::uint8_t* data, std::size_t size, const char* ending) {
    const std::string& path = InputPath(ending);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return path;
}

inline bool Finite(const point& made) {
    return std::isfinite(made.x) && std::isfinite(made.y) && std::isfinite(made.z);
}

enum class Normals { Unchecked, Held };

/// Every triangle names points that the model holds, and with `Normals::Held` normals that it holds too; every point
/// and normal is a finite number; and the walk that the importer makes through the cursors meets every triangle once.
/// Traps otherwise.
inline void CheckModel(ModelBase& model, Normals normals) {
    for (const auto& object : model.objects) {
        for (const auto& [key, made] : object->triangles) {
            for (int corner : made.vertex)
                if (!model.points.find(corner))
                    __builtin_trap();
            for (int normal : made.normal)
                if (normals == Normals::Held && !model.normals.find(normal))
                    __builtin_trap();
        }
    }
    for (const auto& [key, made] : model.points)
        if (!Finite(made))
            __builtin_trap();
    for (const auto& [key, made] : model.normals)
        if (!Finite(made))
            __builtin_trap();

    std::size_t triangles = 0;
    model.resetPointCounters();
    if (!model.objects.empty()) {
        do {
            for (int a = 0, b = 0, c = 0; model.getNextTriangle(a, b, c); model.nextTriangle()) {
                double x = 0, y = 0, z = 0;
                if (!model.getPointCoord(a, x, y, z) || !model.getPointCoord(b, x, y, z) ||
                    !model.getPointCoord(c, x, y, z))
                    __builtin_trap();
                ++triangles;
            }
        } while (model.nextObject());
    }
    if (3 * triangles != std::size_t(model.getAllTriangleCoordCount()))
        __builtin_trap();
}

} // namespace fuzz
