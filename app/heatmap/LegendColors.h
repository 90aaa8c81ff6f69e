#pragma once

#include <QRgb>
#include <QString>

#include <array>

/// A colour as settings and survey files hold it: 0x00BBGGRR, red in the low byte.
using ColorRef = quint32;

/// Stands in for the colour of a band that has none.
constexpr ColorRef kNoLegendColor = 0xFF000000;

constexpr QRgb ToQRgb(ColorRef color) {
    return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

constexpr ColorRef ToColorRef(QRgb rgb) {
    return ColorRef(qRed(rgb) | qGreen(rgb) << 8 | qBlue(rgb) << 16);
}

/// The colours of the values below, between and above the two thresholds.
using LegendColors = std::array<ColorRef, 3>;

/// Reads "6D4704,50E0E0,0000E0". A field that is missing or no hexadecimal number is 0.
LegendColors ParseLegendColors(const QString& text);
QString FormatLegendColors(const LegendColors& colors);

/// How three colours become one colour per contour level.
struct LegendStyle {
    LegendColors colors = {0x0654A3, 0x83A054, 0x6D4704};
    /// One ramp through all three colours, rather than shades of one hue per band.
    bool blended = true;
    bool darkToLight = false;
    /// The middle colour stands for "no difference": both ends then darken away from it, whatever the direction, so
    /// that the largest differences of either sign are the strongest colours.
    bool diverging = false;
};

/// Hue, saturation and lightness, each 0 to 255.
struct HslColor {
    int hue = 0;
    int saturation = 0;
    int lightness = 0;
};

HslColor RGBToHSL(ColorRef color);
ColorRef HSLToRGB(HslColor color);
