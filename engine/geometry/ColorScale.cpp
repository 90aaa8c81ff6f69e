#include "engine/geometry/ColorScale.h"

#include "engine/base/NumberText.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int bandCount = 10;

struct Scheme {
    eParamValue keyword;
    Rgb low;
    Rgb middle;
    Rgb high;
};

namespace Hue {
constexpr Rgb black = {0, 0, 0};
constexpr Rgb none = black;
constexpr Rgb white = {1, 1, 1};
constexpr Rgb red = {1, 0, 0};
constexpr Rgb green = {0, 1, 0};
constexpr Rgb blue = {0, 0, 1};
constexpr Rgb yellow = {1, 1, 0};
} // namespace Hue

constexpr Scheme schemes[] = {
    {PV_COLORSCALE_GREY, Hue::black, Hue::none, Hue::white},
    {PV_COLORSCALE_RED, Hue::black, Hue::none, Hue::red},
    {PV_COLORSCALE_GREEN, Hue::black, Hue::none, Hue::green},
    {PV_COLORSCALE_BLUE, Hue::black, Hue::none, Hue::blue},
    {PV_COLORSCALE_BLUE_RED, Hue::blue, Hue::none, Hue::red},
    {PV_COLORSCALE_BLUE_YELLOW, Hue::blue, Hue::none, Hue::yellow},
    {PV_COLORSCALE_RED_YELLOW, Hue::red, Hue::none, Hue::yellow},
    {PV_COLORSCALE_RED_GREEN_YELLOW, Hue::red, Hue::green, Hue::yellow},
    {PV_COLORSCALE_BLUE_GREEN_RED, Hue::blue, Hue::green, Hue::red},
    {PV_COLORSCALE_RED_YELLOW_BLUE, Hue::red, Hue::yellow, Hue::blue},
    {PV_COLORSCALE_GREEN_YELLOW_RED, Hue::green, Hue::yellow, Hue::red},
    {PV_COLORSCALE_BLUE_YELLOW_RED, Hue::blue, Hue::yellow, Hue::red},
};

Rgb Blend(const Rgb& from, const Rgb& to, double share) {
    Rgb color;
    for (std::size_t i = 0; i < color.size(); ++i)
        color[i] = std::clamp(to[i] * share + from[i] * (1.0 - share), 0.0, 1.0);
    return color;
}

/// The value after that many bands of the range.
double AtBand(double low, double high, double bands) {
    return low + (high - low) * bands / bandCount;
}

} // namespace

ColorScale::ColorScale() {
    colorScales().push_back(this);
}

ColorScale::~ColorScale() {
    std::erase(colorScales(), this);
}

std::vector<ColorScale*>& ColorScale::colorScales() {
    static auto* const scales = new std::vector<ColorScale*>;
    return *scales;
}

bool ColorScale::SetValueMinMax(double low, double high) {
    valueMin = low;
    valueMax = high;
    return true;
}

bool ColorScale::GetValueMinMax(double& low, double& high) const {
    low = valueMin;
    high = valueMax;
    return true;
}

bool ColorScale::SetWidthHeght(double barWidth, double halfHeight) {
    width = barWidth;
    height = halfHeight;
    return true;
}

bool ColorScale::SetColorScale(eParamValue scheme, eParamValue mode) {
    colorScheme = scheme;
    stepMode = mode;
    const Scheme* found = std::ranges::find(schemes, scheme, &Scheme::keyword);
    const Scheme colors = found != std::end(schemes) ? *found : Scheme{};
    minRGB = colors.low;
    midRGB = colors.middle;
    maxRGB = colors.high;
    return true;
}

bool ColorScale::SetTitle(std::string text) {
    title = std::move(text);
    return true;
}

bool ColorScale::SetScale(eScaleType type) {
    scaleType = type;
    return true;
}

bool ColorScale::Split(const Rgb& color, double& red, double& green, double& blue) {
    red = color[0];
    green = color[1];
    blue = color[2];
    return true;
}

Rgb ColorScale::ColorOf(double value) const {
    const double range = valueMax - valueMin;
    if (range == 0.0 || !std::isfinite(value))
        return range != 0.0 && value > valueMax ? maxRGB : minRGB;
    if (stepMode == PV_COLORSCALE_STEPPED)
        value = AtBand(valueMin, valueMax, std::trunc((value - valueMin) * bandCount / range) + 1.0);
    if (!HasMiddleColor())
        return Blend(minRGB, maxRGB, (value - valueMin) / range);
    const double half = range / 2.0;
    if (value < (valueMin + valueMax) / 2.0)
        return Blend(minRGB, midRGB, (value - valueMin) / half);
    return Blend(midRGB, maxRGB, (value - (valueMin + half)) / half);
}

PointList ColorScale::LegendCorners(double left, double right) const {
    PointList corners;
    const auto addQuad = [&](double bottom, double top, double bottomValue, double topValue) {
        AddPoint(corners, {left, bottom, 0.0}, ColorOf(bottomValue));
        AddPoint(corners, {right, bottom, 0.0}, ColorOf(bottomValue));
        AddPoint(corners, {right, top, 0.0}, ColorOf(topValue));
        AddPoint(corners, {left, top, 0.0}, ColorOf(topValue));
    };
    if (stepMode != PV_COLORSCALE_SMOOTH) {
        for (int band = 0; band < bandCount; ++band) {
            const double middle = AtBand(valueMin, valueMax, band + 0.5);
            addQuad(AtBand(-height, height, band), AtBand(-height, height, band + 1), middle, middle);
        }
    } else if (HasMiddleColor()) {
        const double middle = (valueMin + valueMax) / 2.0;
        addQuad(-height, 0.0, valueMin, middle);
        addQuad(0.0, height, middle, valueMax);
    } else {
        addQuad(-height, height, valueMin, valueMax);
    }
    return corners;
}

LabelList ColorScale::LegendLabels(double left) const {
    constexpr double textHeight = 0.03;
    constexpr double titleIndent = 0.15;
    constexpr double valueIndent = 0.1;
    Rgb color;
    std::ranges::transform(minRGB, maxRGB, color.begin(), std::ranges::max);

    LabelList labels;
    AddLabel(labels, {left - titleIndent, AtBand(-height, height, bandCount + 1), 0.0}, color, title, textHeight);
    const bool knownScale = scaleType == SCALE_LINEAR || scaleType == SCALE_LOGARITHMIC;
    for (int band = 1; band <= bandCount; ++band) {
        AddLabel(labels, {left - valueIndent, AtBand(-height, height, band), 0.0}, color,
                 FormatFixed(knownScale ? AtBand(valueMin, valueMax, band) : 0.0), textHeight);
    }
    return labels;
}

bool ColorScale::ToRenderData(ObjectRenderData* record) {
    const double left = 1.0 - 1.5 * width;
    record->SetType(RenderType::Quads);
    record->SetFilled(true);
    record->SetBlended(false);
    SetRecordPoints(*record, LegendCorners(left, 1.0 - 0.5 * width));
    SetRecordLabels(*record, LegendLabels(left));
    record->SetWillRender(true);
    record->SetSimRenderID(renderId);
    return true;
}

bool ColorScale::ToRenderData(ObjectRenderList* records) {
    AppendOwnRecord(*this, *records);
    return true;
}
