// Opens every input as a recording of scans to replay, through a file as the program does, and checks that it is
// either played or refused with a reason. Built by the "fuzz" preset, with clang under the address and
// undefined-behaviour sanitizers:
//
//   cmake --preset fuzz
//   cmake --build build-fuzz --target ReplayCard_fuzz
//   mkdir -p corpus && build-fuzz/bin/ReplayCard_fuzz corpus app/collection/fuzz-seeds/replay \
//         -timeout=1 -rss_limit_mb=2048
//
// The seeds are small recordings: with and without the heading, quoted names with commas and quotes, names in UTF-8,
// several scans out of order, and a line ending in CR LF. Each input goes through a file in memory (/dev/shm where
// there is one).

#include "app/collection/ReplayCard.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString path = QString("%1/halvern-fuzz-%2-scans.csv")
                                    .arg(QDir("/dev/shm").exists() ? QString("/dev/shm") : QDir::tempPath())
                                    .arg(getpid());
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        __builtin_trap();
    std::unique_ptr<CLanCard> card;
    const Status opened = OpenReplayCard(path, card);
    if (opened ? !card : opened.Message().isEmpty())
        __builtin_trap();
    return 0;
}
