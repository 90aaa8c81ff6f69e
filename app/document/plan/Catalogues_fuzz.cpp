// Reads every input as a file of custom barrier types, which a user may be handed by a colleague, and checks that a
// file that reads is saved and read again whole. Built by the "fuzz" preset, with clang under the address and
// undefined-behaviour sanitizers:
//
//   cmake --preset fuzz
//   cmake --build build-fuzz --target Catalogues_fuzz
//   mkdir -p corpus && build-fuzz/bin/Catalogues_fuzz corpus app/document/plan/fuzz-seeds \
//         -dict=app/document/plan/Catalogues_fuzz.dict -timeout=1 -rss_limit_mb=2048
//
// The seeds are the built-in types and small custom files: heights in metres and in percent, materials known and not,
// names with markup and text outside ASCII. Each input goes through a file in memory (/dev/shm where there is one).

#include "app/document/plan/Catalogues.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <unistd.h>

namespace {

QString ScratchPath(const char* name) {
    const QString folder = QDir("/dev/shm").exists() ? QString("/dev/shm") : QDir::tempPath();
    return QString("%1/halvern-fuzz-%2-%3").arg(folder).arg(getpid()).arg(name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString input = ScratchPath("types.xml");
    static const QString saved = ScratchPath("saved-types.xml");
    std::FILE* file = std::fopen(QFile::encodeName(input).constData(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        __builtin_trap();

    std::vector<BarrierTypeInfo> types;
    const Status read = LoadBarrierTypes(input, types);
    if (!read) {
        if (read.Message().isEmpty() || !types.empty())
            __builtin_trap();
        return 0;
    }
    std::vector<BarrierTypeInfo> again;
    if (!SaveCustomBarrierTypes(saved, types) || !LoadBarrierTypes(saved, again) || again.size() != types.size())
        __builtin_trap();
    for (std::size_t i = 0; i < types.size(); ++i)
        if (again[i].name != types[i].name || again[i].type != types[i].type)
            __builtin_trap();
    return 0;
}
