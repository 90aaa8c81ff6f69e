#include "app/predict/model/PredictedHeatmap.h"

#include "app/heatmap/MapSettings.h"

namespace {

constexpr int kLegendRegions = 15;
/// The samples lie metres apart, so a larger picture would only cost time and graphics memory.
constexpr QSize kLargestPicture(2048, 2048);

QSize PictureSize(QSize planPixels, const SampleGrid& grid) {
    if (planPixels.isEmpty())
        planPixels = QSizeF(grid.widthM, grid.depthM).scaled(1000, 1000, Qt::KeepAspectRatio).toSize();
    if (planPixels.boundedTo(kLargestPicture) != planPixels)
        planPixels.scale(kLargestPicture, Qt::KeepAspectRatio);
    return planPixels.expandedTo({1, 1});
}

} // namespace

PredictLegend PredictLegend::From(const PredictProperties& properties) {
    return {properties.legendMin, properties.legendMax, properties.legendThreshold1, properties.legendThreshold2};
}

void PredictLegend::StoreIn(PredictProperties& properties) const {
    properties.legendMin = minimum;
    properties.legendMax = maximum;
    properties.legendThreshold1 = lower;
    properties.legendThreshold2 = upper;
}

PredictLegend PredictLegend::Fitted(const std::vector<double>& powersDbm) const {
    const auto whole = [](double dbm) { return int(std::clamp(dbm, -1000.0, 1000.0)); };
    const PredictProperties defaults;
    PredictLegend fitted = *this;
    if (minimum == kAutomatic)
        fitted.minimum = powersDbm.empty() ? defaults.legendMin : whole(std::ranges::min(powersDbm));
    if (maximum == kAutomatic)
        fitted.maximum = powersDbm.empty() ? defaults.legendMax : whole(std::ranges::max(powersDbm));
    return fitted;
}

PredictLegend PredictLegend::Tidied() const {
    const int bottom = std::min(minimum, maximum - 1);
    const auto [first, second] = std::minmax(lower, upper);
    return {bottom, maximum, std::clamp(first, bottom, maximum), std::clamp(second, bottom, maximum)};
}

ContourLevels PredictLegend::Levels() const {
    ContourLevels levels;
    levels.SetContourLevels(float(minimum), float(maximum), lower, upper, ConfiguredLegendStyle(), kLegendRegions);
    return levels;
}

void ClampImplausiblePowers(std::vector<double>& powersDbm) {
    std::optional<double> strongestPlausible;
    for (double power : powersDbm) {
        if (power < -1)
            strongestPlausible = std::max(power, strongestPlausible.value_or(power));
    }
    if (strongestPlausible)
        std::ranges::replace_if(
            powersDbm, [](double power) { return power > -2; }, *strongestPlausible);
}

PredictedHeatmap::PredictedHeatmap(const SampleGrid& grid, const std::vector<double>& powersDbm,
                                   const PredictLegend& legend, QSize planPixels)
    : m_grid(grid), m_levels(legend.Levels()) {
    constexpr double kNoSignalDbm = -1000; // keeps the interpolation finite
    for (double power : powersDbm)
        m_values.push_back(float(std::min(std::max(power, kNoSignalDbm), legend.maximum - 0.01)));
    const QSize size = PictureSize(planPixels, grid);
    m_placement = {{0, 0}, grid.spacingM / grid.widthM * size.width(), grid.spacingM / grid.depthM * size.height()};
    m_picture = RasterizeContours(Values(), m_levels, size, m_placement);
}

BandRange PredictedHeatmap::BandAt(QPointF fraction) const {
    if (m_picture.isNull() || !(fraction.x() >= 0 && fraction.x() < 1 && fraction.y() >= 0 && fraction.y() < 1))
        return {};
    const double column = m_placement.ColumnAt(int(fraction.x() * m_picture.width()));
    const double row = m_placement.RowAt(int(fraction.y() * m_picture.height()));
    return m_levels.RangeOfLevel(m_levels.LevelOf(Values().At(column, row)));
}

QImage PaintLegendStrip(const PredictLegend& legend, QSize size) {
    const float ends[] = {float(legend.minimum), float(legend.maximum)};
    return RasterizeContours({ends, 2, 1}, legend.Levels(), size, GridPlacement::Filling(size, 2, 1));
}
