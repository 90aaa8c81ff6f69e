#include "app/heatmap/LegendColors.h"

#include <QStringList>

#include <algorithm>

LegendColors ParseLegendColors(const QString& text) {
    LegendColors colors{};
    for (int band = 0; band < int(colors.size()); ++band)
        colors[band] = text.section(',', band, band).trimmed().toUInt(nullptr, 16);
    return colors;
}

QString FormatLegendColors(const LegendColors& colors) {
    return QString::asprintf("%06X,%06X,%06X", colors[0], colors[1], colors[2]);
}

HslColor RGBToHSL(ColorRef color) {
    const QRgb rgb = ToQRgb(color);
    const double r = qRed(rgb) / 255.0;
    const double g = qGreen(rgb) / 255.0;
    const double b = qBlue(rgb) / 255.0;
    const auto [least, most] = std::minmax({r, g, b});
    const double lightness = (most + least) / 2;
    if (most == least)
        return {0, 0, int(lightness * 255)};

    const double chroma = most - least;
    const double saturation = chroma / (lightness > 0.5 ? 2 - most - least : most + least);
    double sextant = (r - g) / chroma + 4;
    if (most == r)
        sextant = (g - b) / chroma + (g < b ? 6 : 0);
    else if (most == g)
        sextant = (b - r) / chroma + 2;
    return {int(sextant / 6 * 255), int(saturation * 255), int(lightness * 255)};
}

ColorRef HSLToRGB(HslColor color) {
    if (color.saturation == 0)
        return ToColorRef(qRgb(color.lightness, color.lightness, color.lightness));

    const double hue = color.hue / 255.0;
    const double saturation = color.saturation / 255.0;
    const double lightness = color.lightness / 255.0;
    const double q = lightness < 0.5 ? lightness * (1 + saturation) : lightness + saturation - lightness * saturation;
    const double p = 2 * lightness - q;
    const auto channel = [&](double t) {
        if (t < 0)
            t += 1;
        if (t > 1)
            t -= 1;
        double value = p;
        if (t < 1.0 / 6)
            value = p + (q - p) * 6 * t;
        else if (t < 1.0 / 2)
            value = q;
        else if (t < 2.0 / 3)
            value = p + (q - p) * (2.0 / 3 - t) * 6;
        return int(value * 255);
    };
    return ToColorRef(qRgb(channel(hue + 1.0 / 3), channel(hue), channel(hue - 1.0 / 3)));
}
