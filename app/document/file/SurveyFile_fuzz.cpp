// Opens every input as a survey file, the way the program opens one from the disk: the archive, the survey's XML, the
// report and the stored plan, then the document that the views are built on. A survey that opens must also save and
// open again, since saving refuses to write what it could not read back. Built by the "fuzz" preset, with clang under
// the address and undefined-behaviour sanitizers:
//
//   cmake --preset fuzz
//   cmake --build build-fuzz --target SurveyFile_fuzz
//   mkdir -p corpus && build-fuzz/bin/SurveyFile_fuzz corpus app/document/file/fuzz-seeds/survey \
//         -dict=app/document/file/SurveyFile_fuzz.dict -timeout=1 -rss_limit_mb=2048
//
// An input that begins with "R" is the rest of it as the file's bytes. The checksums of a ZIP file let hardly any
// change of its entries through, so any other input is the entries themselves, separated by kEntrySeparator: the
// survey's XML, then the report's, then the plan (a JPEG if it begins as one, else a PNG), then the report's pictures.
// They are packed as the program packs a survey, and the file read in the same way.
//
// The seeds are small surveys of each kind, in both forms: with readings, sweeps, markers, a predicted plan and a
// report, with PNG, JPEG, grey and interlaced plans, and with plans whose headers claim sizes that are reduced on
// opening. Each input goes through a file in memory (/dev/shm where there is one), because the reader's own checks of
// the file are part of what is tested.

#include <optional>

#include "app/document/CZubDoc.h"
#include "app/document/file/QuietApplication_fuzz.h"
#include "app/document/file/SurveyFile.h"
#include "app/document/file/Zip.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <unistd.h>

namespace {

constexpr char kEntrySeparator[] = "\n=====\n";

QString ScratchPath(const char* name) {
    const QString folder = QDir("/dev/shm").exists() ? QString("/dev/shm") : QDir::tempPath();
    return QString("%1/halvern-fuzz-%2-%3").arg(folder).arg(getpid()).arg(name);
}

void WriteBytes(const QString& path, const char* data, std::size_t size) {
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        __builtin_trap();
}

QByteArray PackedEntries(const QByteArray& input) {
    ZipEntries entries;
    int at = 0;
    for (int part = 0; at <= input.size(); ++part) {
        int end = input.indexOf(kEntrySeparator, at);
        if (end < 0)
            end = input.size();
        const QByteArray bytes = input.mid(at, end - at);
        if (part == 0)
            entries["SurveyData.xml"] = bytes;
        else if (part == 1)
            entries["ReportData.xml"] = bytes;
        else if (part == 2)
            entries[bytes.startsWith("\xFF\xD8") ? "SurveyMap1.jpg" : "SurveyMap1.png"] = bytes;
        else
            entries[QString("images/picture-%1.png").arg(part - 2)] = bytes;
        at = end + int(sizeof kEntrySeparator) - 1;
    }
    return Zip(entries);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    StartQuietApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString input = ScratchPath("input.hqs");
    static const QString saved = ScratchPath("saved.hqs");
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    if (bytes.startsWith('R')) {
        WriteBytes(input, bytes.constData() + 1, size - 1);
    } else {
        const QByteArray archive = PackedEntries(bytes);
        WriteBytes(input, archive.constData(), std::size_t(archive.size()));
    }

    CZubDoc document;
    QString warning;
    const Status opened = document.Load(input, &warning);
    if (!opened) {
        if (opened.Message().isEmpty())
            __builtin_trap();
        return 0;
    }
    if (!document.Save(saved))
        __builtin_trap();
    SurveyData again;
    if (!ReadSurveyFile(saved, again) || again.accessPoints.size() != document.accessPoints.size())
        __builtin_trap();
    QFile::remove(saved);
    return 0;
}
