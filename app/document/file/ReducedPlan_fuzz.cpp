// Feeds every input to the reduced decoder of stored plans, and checks that it either gives an image of the size asked
// for or says why not. Built by the "fuzz" preset, with clang under the address and undefined-behaviour sanitizers:
//
//   cmake --preset fuzz
//   cmake --build build-fuzz --target ReducedPlan_fuzz
//   mkdir -p corpus && build-fuzz/bin/ReducedPlan_fuzz corpus app/document/file/fuzz-seeds/plan \
//         -dict=app/document/file/ReducedPlan_fuzz.dict -timeout=1 -rss_limit_mb=2048
//
// The first two bytes of an input are the width and height to reduce to (1 to 64 pixels each), the rest the image. The
// seeds are small PNGs (RGB, alpha, grey, grey with alpha, palette with transparency, 16-bit, interlaced) and JPEGs
// (baseline, progressive, grey). The two libraries are the system's own builds, without coverage marks or the
// sanitizers' checks: the fuzzer steers by our code and the dictionary, and the sanitizers watch what our code does
// with the rows that the libraries give.
//
// An image whose header claims more than fuzzSidePixels on a side is passed over: the decoder reads every row of the
// source, and a JPEG with hardly any data still gives all its rows, so one input could take seconds. The program reads
// such plans the same way, only more slowly.

#include "app/document/file/QuietApplication_fuzz.h"
#include "app/document/file/ReducedPlan.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>

namespace {

constexpr int fuzzSidePixels = 2048;
constexpr int largestTarget = 64;

/// A PNG's size is read from its header here: Qt's reader first makes room for every chunk before the image data, at
/// the length that the chunk claims, which would spend the fuzzer's time in Qt.
bool IsTooLarge(QByteArray& encoded) {
    QSize size;
    if (encoded.startsWith("\x89PNG") && encoded.size() >= 24) {
        const auto side = [&encoded](int at) { return qFromBigEndian<quint32>(encoded.constData() + at); };
        size = QSize(int(std::min<quint32>(side(16), INT_MAX)), int(std::min<quint32>(side(20), INT_MAX)));
    } else {
        QBuffer buffer(&encoded);
        size = QImageReader(&buffer).size();
    }
    return size.width() > fuzzSidePixels || size.height() > fuzzSidePixels;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    StartQuietApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const QSize target(1 + data[0] % largestTarget, 1 + data[1] % largestTarget);
    QByteArray encoded(reinterpret_cast<const char*>(data + 2), int(size - 2));
    if (IsTooLarge(encoded))
        return 0;
    QString fault;
    const QImage image = DecodeReducedPlan(encoded, target, fault);
    if (image.isNull()) {
        if (fault.isEmpty())
            __builtin_trap();
        return 0;
    }
    const QImage::Format format = image.format();
    if (image.size() != target || !fault.isEmpty() ||
        (format != QImage::Format_Grayscale8 && format != QImage::Format_RGB888 && format != QImage::Format_RGBA8888))
        __builtin_trap();
    return 0;
}
