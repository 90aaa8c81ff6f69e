#include "app/mapview/model/HalvedImage.h"

namespace {

/// Works on two channels at a time, which have a spare byte between them for their sums.
QRgb MeanOfFour(QRgb a, QRgb b, QRgb c, QRgb d) {
    constexpr QRgb AlternateChannels = 0x00ff00ff;
    constexpr QRgb Rounding = 0x00020002;
    const auto mean = [&](int shift) {
        const auto channels = [shift](QRgb pixel) { return (pixel >> shift) & AlternateChannels; };
        const QRgb sum = channels(a) + channels(b) + channels(c) + channels(d);
        return ((sum + Rounding) / 4 & AlternateChannels) << shift;
    };
    return mean(0) | mean(8);
}

} // namespace

QImage Halved(const QImage& image) {
    QImage half(image.width() / 2, image.height() / 2, image.format());
    const int width = half.width();
    for (int y = 0; y < half.height(); ++y) {
        const auto* upper = reinterpret_cast<const QRgb*>(image.constScanLine(2 * y));
        const auto* lower = reinterpret_cast<const QRgb*>(image.constScanLine(2 * y + 1));
        auto* out = reinterpret_cast<QRgb*>(half.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = MeanOfFour(upper[2 * x], upper[2 * x + 1], lower[2 * x], lower[2 * x + 1]);
    }
    return half;
}
