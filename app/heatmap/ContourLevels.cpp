#include "app/heatmap/ContourLevels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace {

constexpr int kAutomaticLevelCount = 15;
constexpr int kMostRegions = 255;

struct Scale {
    double low;
    double high;
    int count;
};

Scale ScaleWithRoundStep(double low, double high) {
    double step = (high - low) / kAutomaticLevelCount;
    double multiplier = 1;
    while (multiplier < 10000 && step * multiplier < 10)
        multiplier *= 10;
    step = std::ceil(step * multiplier) / multiplier;
    const double start = std::floor(low / step) * step;
    const double end = std::ceil((high - start) / step) * step + start;
    const double epsilon = 0.1 / multiplier;
    return {start + epsilon, end - epsilon, std::max(int((end - start + epsilon) / step), 1)};
}

int CountThatMeetsThresholds(const Scale& wanted, int threshold1, int threshold2) {
    constexpr int kFewestToAdjust = 10;
    constexpr int kLeeway = 5;
    if (wanted.count < kFewestToAdjust)
        return wanted.count;

    int best = wanted.count;
    double bestPenalty = std::numeric_limits<double>::max();
    for (int count = wanted.count - kLeeway; count <= wanted.count + kLeeway; ++count) {
        const double step = (wanted.high - wanted.low) / count;
        const auto miss = [&](int threshold) { return std::abs(std::remainder(threshold - wanted.low, step)); };
        const double penalty = std::abs(count - wanted.count) * 0.25 + miss(threshold1) + miss(threshold2);
        if (penalty < bestPenalty - 1e-9) {
            best = count;
            bestPenalty = penalty;
        }
    }
    return best;
}

bool IsColor(ColorRef color) {
    return color != kNoLegendColor;
}

std::array<int, 3> SplitIntoBands(const Scale& scale, int threshold1, int threshold2, const LegendColors& colors) {
    const auto fractionAt = [&](int threshold) { return float((threshold - scale.low) / (scale.high - scale.low)); };
    float first = fractionAt(threshold1);
    float second = fractionAt(threshold2);
    if (threshold1 == 0 && threshold2 == 0) {
        first = 1.0f / float(std::ranges::count_if(colors, IsColor));
        second = 2 * first;
    }
    first = IsColor(colors[0]) ? std::clamp(first, 0.0f, 1.0f) : 0;
    second = IsColor(colors[2]) ? std::clamp(second, 0.0f, 1.0f) : 1;
    if (!IsColor(colors[1])) {
        if (IsColor(colors[2]))
            second = first;
        else
            first = 1;
    }

    const std::array edges = {0.0f, first, second, 1.0f};
    std::array<int, 3> counts{};
    float owed = 0;
    int left = scale.count;
    for (int band = 0; band < 3; ++band) {
        if (!IsColor(colors[band]))
            continue;
        owed += (edges[band + 1] - edges[band]) * float(scale.count);
        counts[band] = std::clamp(int(owed + 0.5f), 0, left);
        owed -= float(counts[band]);
        left -= counts[band];
    }
    return counts;
}

void ShadeOneHue(std::span<ColorRef> levels, ColorRef color, bool darkToLight) {
    constexpr int kBrightestBase = 192;
    const QRgb rgb = ToQRgb(color);
    std::array channels = {qRed(rgb), qGreen(rgb), qBlue(rgb)};
    if (const int largest = std::ranges::max(channels); largest > kBrightestBase) {
        for (int& channel : channels)
            channel = channel * kBrightestBase / largest;
    }
    const int count = int(levels.size());
    const float step = float(255 - std::ranges::max(channels)) / float(std::max(count - 1, 1));
    for (int k = 0; k < count; ++k) {
        const float lift = float(darkToLight ? k : count - 1 - k) * step;
        const auto lifted = [&](int channel) { return int(float(channels[channel]) + lift); };
        levels[k] = ToColorRef(qRgb(lifted(0), lifted(1), lifted(2)));
    }
}

/// Fills the levels strictly between two that have their colours.
void Ramp(std::vector<ColorRef>& levels, int from, int to) {
    const QRgb start = ToQRgb(levels[from]);
    const QRgb end = ToQRgb(levels[to]);
    for (int level = from + 1; level < to; ++level) {
        const auto channel = [&](int a, int b) { return a - (a - b) / (to - from) * (level - from); };
        levels[level] = ToColorRef(qRgb(channel(qRed(start), qRed(end)), channel(qGreen(start), qGreen(end)),
                                        channel(qBlue(start), qBlue(end))));
    }
}

/// `keepHue` keeps a dark end off black, so that the two ends of a difference scale still tell their sides apart.
ColorRef EndShade(HslColor shade, bool light, bool keepHue = false) {
    constexpr int kDarkWithHue = 32;
    if (light)
        shade.lightness = shade.lightness > 168 ? 255 : 216;
    else
        shade.lightness = shade.lightness < 80 && !keepHue ? 0 : kDarkWithHue;
    // Pure black means "nothing here" in map images.
    return std::max<ColorRef>(HSLToRGB(shade), 1);
}

void Blend(std::vector<ColorRef>& levels, const std::array<int, 3>& counts, LegendColors colors,
           const LegendStyle& style) {
    // A band without a colour has no levels, but its anchor may fall on a neighbour's.
    if (!IsColor(colors[1]))
        colors[1] = IsColor(colors[2]) ? colors[2] : colors[0];
    std::ranges::replace(colors, kNoLegendColor, ColorRef(colors[1]));

    const int last = int(levels.size()) - 1;
    const int low = 3 * counts[0] / 4;
    const int middle = std::min(counts[0] + counts[1] / 2, last);
    const int high = std::min(counts[0] + counts[1] + counts[2] / 4, last);
    levels[high] = colors[2];
    levels[middle] = colors[1];
    levels[low] = colors[0];
    if (low > 0)
        levels[0] = EndShade(RGBToHSL(colors[0]), !style.darkToLight && !style.diverging, style.diverging);
    if (high < last) {
        HslColor end = RGBToHSL(levels[high]);
        end.lightness = RGBToHSL(colors[2]).lightness;
        levels[last] = EndShade(end, style.darkToLight && !style.diverging, style.diverging);
    }
    Ramp(levels, 0, low);
    Ramp(levels, low, middle);
    Ramp(levels, middle, high);
    Ramp(levels, high, last);
}

} // namespace

void ContourLevels::SetContourLevels(float low, float high, int firstThreshold, int secondThreshold,
                                     const LegendStyle& style, int regions) {
    threshold1 = std::min(firstThreshold, secondThreshold);
    threshold2 = std::max(firstThreshold, secondThreshold);
    Scale scale{std::min<double>(low, threshold1), std::max<double>(high, threshold2),
                std::clamp(regions, 1, kMostRegions)};
    if (scale.low == scale.high)
        scale.high += 1;
    if (regions == kAutomaticRegions)
        scale = ScaleWithRoundStep(scale.low, scale.high);
    else
        scale.count = CountThatMeetsThresholds(scale, threshold1, threshold2);
    rangeLow = scale.low;
    rangeHigh = scale.high;

    levelColors.resize(scale.count);
    for (int level = 0; level < scale.count; ++level)
        levelColors[level] = ColorRef(int(level * (235.0 / scale.count) + 20) & 0xFF) * 0x010101;
    levelBandColors.assign(scale.count, 0);
    bandLevels = {scale.count, 0, 0};
    if (std::ranges::none_of(style.colors, IsColor))
        return;

    bandLevels = SplitIntoBands(scale, threshold1, threshold2, style.colors);
    for (int band = 0, first = 0; band < 3; first += bandLevels[band++]) {
        std::fill_n(levelBandColors.begin() + first, bandLevels[band], style.colors[band]);
        // Diverging, the lower band lightens towards the middle and the upper band darkens away from it.
        const bool darkToLight = style.diverging ? band == 0 : style.darkToLight;
        if (!style.blended)
            ShadeOneHue(std::span(levelColors).subspan(first, bandLevels[band]), style.colors[band], darkToLight);
    }
    if (style.blended)
        Blend(levelColors, bandLevels, style.colors, style);
}

double ContourLevels::LevelStart(int level) const {
    return rangeLow + (rangeHigh - rangeLow) * level / std::max(LevelCount(), 1);
}

int ContourLevels::LevelOf(double value) const {
    const double level = (value - rangeLow) * LevelCount() / (rangeHigh - rangeLow);
    return level > 0 ? int(std::min(level, LevelCount() - 1.0)) : 0;
}

BandRange ContourLevels::RangeOfLevel(int level) const {
    return {int(std::lround(LevelStart(level))), int(std::lround(LevelStart(level + 1)))};
}

BandRange ContourLevels::GetBandRange(ColorRef color) const {
    const auto found = std::ranges::find(levelColors, color);
    return found == levelColors.end() ? BandRange() : RangeOfLevel(int(found - levelColors.begin()));
}

std::map<BandRange, QRgb> ContourLevels::GetColorMap() const {
    std::map<BandRange, QRgb> colors;
    for (int level = 0; level < LevelCount(); ++level)
        colors[RangeOfLevel(level)] = ToQRgb(levelColors[level]);
    return colors;
}
