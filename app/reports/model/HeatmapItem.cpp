#include "app/reports/model/HeatmapItem.h"

#include "app/shell/base/XString.h"

namespace {

constexpr int kLowestLegendValue = -100;
constexpr int kHighestLegendValue = 99;
constexpr int kUsualMinimum = 5;
constexpr int kUsualMaximum = 80;
// A quiet 20 MHz channel has a thermal noise floor of -174 dBm/Hz + 73 dB = -101 dBm, which adapters report as some
// -95 to -90 dBm; only strong interference lifts it to -70 dBm. The signal's -95 to -20 dBm would paint all of that in
// one colour. -100 dBm is also the lowest value that the map can hold.
constexpr int kUsualNoiseMinimumDbm = -100;
constexpr int kUsualNoiseMaximumDbm = -70;

bool IsDifference(const ReportItem& item) {
    return item.Kind() == ReportItemKind::DifferenceHeatmap;
}

/// Signal and noise count from -100 dBm where the other kinds count from 0.
int InDomainOf(const ReportItem& item, int value) {
    if (IsDifference(item))
        return value;
    if (IsDbmKind(ValueKindOf(item)))
        return value > 0 ? value + kDbmOffset : value;
    return value < 0 ? value - kDbmOffset : value;
}

std::array<int, 2> ReadThresholds(const ReportItem& item) {
    const QString text = item.Value("LegendThresholds");
    const QString withSecond = text.contains(',') ? text : GetDefault(item.Type(), "LegendThresholds");
    return {XString::ToInt(text), XString::GetFieldInt(withSecond, 1, ',')};
}

void WriteThresholds(ReportItem item, const std::array<int, 2>& thresholds) {
    item.Set("LegendThresholds", QString("%1,%2").arg(thresholds[0]).arg(thresholds[1]));
}

/// An end that was never set stays unset, and so goes on following the value kind.
int ApplyLegendEnd(ReportItem item, const QString& key, int usualValue) {
    if (item.Stored(key).isEmpty())
        return ValueKindOf(item) <= HeatmapValueKind::SNR ? InDomainOf(item, usualValue) : kAutomaticLegendEnd;
    const int value = InDomainOf(item, XString::ToInt(item.Stored(key)));
    item.Set(key, QString::number(value));
    return value;
}

CheckedLegendEnd OutOfLimits(int corrected, const QString& rule, int limit) {
    return {corrected, rule + QString(" %1.  Enter 0 to use the default.").arg(limit)};
}

} // namespace

HeatmapValueKind ValueKindOf(const ReportItem& item) {
    if (item.Kind() == ReportItemKind::InterferenceHeatmap)
        return HeatmapValueKind::Noise;
    const auto found = std::find(kHeatmapValueNames.begin(), kHeatmapValueNames.end(), item.Value("ValueToGraph"));
    return found == kHeatmapValueNames.end() ? HeatmapValueKind::Signal
                                             : HeatmapValueKind(found - kHeatmapValueNames.begin());
}

LegendStyle LegendStyleOf(const ReportItem& item) {
    const QString own = item.Stored("ContourColors");
    LegendStyle style = ConfiguredLegendStyle(own);
    if (own.isEmpty() && IsDifference(item))
        style.colors = ParseLegendColors(style.blended ? "6D4704,FFFFFF,0000E0" : "6D4704,FFFFFF,000080");
    style.diverging = IsDifference(item);
    return style;
}

LegendSettings ApplyLegendSettings(ReportItem item) {
    const bool difference = IsDifference(item);
    const bool inDbm = !difference && IsDbmKind(ValueKindOf(item));
    const bool noise = item.Kind() == ReportItemKind::Heatmap && ValueKindOf(item) == HeatmapValueKind::Noise;
    const int usualMinimum = difference ? kLowestLegendValue : noise ? kUsualNoiseMinimumDbm : kUsualMinimum;
    const int usualMaximum = difference ? kHighestLegendValue : noise ? kUsualNoiseMaximumDbm : kUsualMaximum;
    LegendSettings legend{.lowerLimit = difference || inDbm ? kLowestLegendValue : 1,
                          .upperLimit = inDbm ? -1 : kHighestLegendValue,
                          .minimum = ApplyLegendEnd(item, "LegendMin", usualMinimum),
                          .maximum = ApplyLegendEnd(item, "LegendMax", usualMaximum),
                          .thresholds = ReadThresholds(item)};

    auto& [low, high] = legend.thresholds;
    if (inDbm ? std::min(low, high) >= 0 : !difference && std::max(low, high) < 0) {
        for (int& threshold : legend.thresholds)
            threshold += inDbm ? kDbmOffset : -kDbmOffset;
    }
    WriteThresholds(item, legend.thresholds);
    return legend;
}

void ClampLegendThresholds(ReportItem item) {
    std::array<int, 2> thresholds = ReadThresholds(item);
    for (int& threshold : thresholds)
        threshold = std::clamp(threshold, kLowestLegendValue, kHighestLegendValue);
    WriteThresholds(item, thresholds);
}

QString AdaptMinimumSignal(ReportItem item) {
    const QString text = QString::number(InDomainOf(item, item.Number("MinSNR")));
    item.Set("MinSNR", text);
    return text;
}

bool StoreEditedLegend(ReportItem item, const LegendModel& legend) {
    // The legend's menu loads the ordinary default colours into a difference map too, to say "no colours of its own".
    const bool colorsChanged = !legend.Ranges().empty() && legend.contourColors != LegendStyleOf(item).colors &&
                               legend.contourColors != ConfiguredLegendStyle(item.Stored("ContourColors")).colors;
    if (colorsChanged)
        item.Set("ContourColors", FormatLegendColors(legend.contourColors));

    // A threshold outside the legend's range has no marker, and keeps its value.
    const std::array<int, 2> stored = ReadThresholds(item);
    std::array<int, 2> thresholds = stored;
    auto tick = legend.Ticks().begin();
    for (int& threshold : thresholds) {
        if (tick != legend.Ticks().end() && threshold >= legend.GetRange().low && threshold <= legend.GetRange().high)
            threshold = *tick++;
    }
    std::ranges::sort(thresholds);
    WriteThresholds(item, thresholds);
    return colorsChanged || thresholds != stored;
}

CheckedLegendEnd CheckLegendMinimum(const LegendSettings& typed) {
    if (typed.minimum == kAutomaticLegendEnd)
        return {typed.minimum};
    if (typed.minimum < typed.lowerLimit)
        return OutOfLimits(typed.lowerLimit, "The minimum must be at least", typed.lowerLimit);
    if (typed.maximum != kAutomaticLegendEnd && typed.minimum >= typed.maximum)
        return {typed.maximum - 1, "The minimum must be less than the maximum."};
    if (typed.minimum >= typed.upperLimit)
        return OutOfLimits(typed.upperLimit - 1, "The minimum must be less than", typed.upperLimit);
    return {typed.minimum};
}

CheckedLegendEnd CheckLegendMaximum(const LegendSettings& typed) {
    if (typed.maximum == kAutomaticLegendEnd)
        return {typed.maximum};
    if (typed.maximum > typed.upperLimit)
        return OutOfLimits(typed.upperLimit, "The maximum must be no more than", typed.upperLimit);
    if (typed.minimum != kAutomaticLegendEnd && typed.minimum >= typed.maximum)
        return {typed.minimum + 1, "The maximum must be greater than the minimum."};
    if (typed.maximum < typed.lowerLimit)
        return OutOfLimits(typed.lowerLimit + 1, "The maximum must be at least", typed.lowerLimit);
    return {typed.maximum};
}
