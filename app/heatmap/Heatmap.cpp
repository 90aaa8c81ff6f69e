#include "app/heatmap/Heatmap.h"

#include "app/document/APFilter.h"
#include "app/document/SurveyData.h"
#include "app/heatmap/CellTile.h"
#include "app/heatmap/MovedAPGrid.h"

#include <algorithm>
#include <cmath>

namespace {

void SubtractComparison(HeatmapGrid& grid, const SurveyData& other, const MapSettings& settings,
                        const HeatmapRequest& request) {
    const APFilter filter = ParseAPFilter(request.comparisonFilter, int(other.accessPoints.size()));
    const std::vector<float> values =
        CContourGraph(other, settings, grid.layout, Baseline::SampleMean).BuildGrid(request.kind, filter.apIndices);
    // Without the rounding, an even difference that lies on the edge of two levels would be a speckle of both.
    std::ranges::transform(grid.cellValues, values, grid.cellValues.begin(),
                           [](float own, float compared) { return std::round((own - compared) * 100) / 100; });
}

void ApplyLegendLimits(HeatmapGrid& grid, const HeatmapRequest& request) {
    constexpr float kRangeMargin = 0.01f;
    constexpr float kClipInset = 0.1f;
    const auto inGridScale = [&](int limit) { return float(limit) - float(grid.offset); };
    const auto [least, most] = std::ranges::minmax(grid.cellValues);

    grid.minValue = request.difference ? least - kRangeMargin : std::max(least - kRangeMargin, 0.0f);
    if (request.fixedMinimum)
        grid.minValue = inGridScale(*request.fixedMinimum);
    else if (request.minimumCap)
        grid.minValue = std::min(grid.minValue, inGridScale(*request.minimumCap));

    grid.maxValue = most + kRangeMargin;
    if (request.fixedMaximum)
        grid.maxValue = inGridScale(*request.fixedMaximum);
    else if (request.maximumFloor)
        grid.maxValue = std::max(grid.maxValue, inGridScale(*request.maximumFloor));

    for (float& value : grid.cellValues) {
        if (request.fixedMinimum && value < grid.minValue)
            value = grid.minValue + kClipInset;
        else if (request.fixedMaximum && value > grid.maxValue)
            value = grid.maxValue - kClipInset;
    }
}

ValueGrid ValuesOf(const HeatmapGrid& grid) {
    return {grid.cellValues, grid.layout.cols, grid.layout.rows};
}

} // namespace

QString HeatmapValueUnit(HeatmapValueKind kind, bool difference) {
    if (kind == HeatmapValueKind::SNR || IsDbmKind(kind))
        return IsDbmKind(kind) && !difference ? "dBm" : "dB";
    return kind == HeatmapValueKind::RTT ? "ms" : "";
}

std::optional<HeatmapGrid> BuildHeatmapGrid(const SurveyData& survey, const MapSettings& settings,
                                            const HeatmapRequest& request) {
    const APFilter filter = ParseAPFilter(request.apFilter, int(survey.accessPoints.size()));
    const std::optional<GridLayout> layout = InitGrid(survey, settings, GridArea::DataPointsAndFloorPlan);
    if (filter.IsEmpty() || !layout || survey.entries.empty())
        return std::nullopt;

    HeatmapGrid grid;
    grid.layout = *layout;
    grid.offset = IsDbmKind(request.kind) && !request.difference ? kDbmOffset : 0;
    const bool compares = request.difference && !request.comparisonFilter.isEmpty() && !filter.apIndices.empty();
    const CContourGraph graph(survey, settings, *layout, compares ? Baseline::SampleMean : Baseline::Zero);
    if (filter.apIndices.empty()) {
        grid.mask = BuildCoverageMask(survey, *layout, ContentSpectrum, settings.radius);
        grid.cellValues = graph.InterpolateMBA(graph.GetSpectrumSamplePoints(filter.channels));
    } else {
        const std::set<int> runs = MergeRunsHearing(survey, filter.apIndices);
        grid.mask = BuildCoverageMask(survey, *layout, ContentWiFi, settings.radius, &runs);
        grid.cellValues = BuildMovedAPGrid(graph, request.kind, filter.apIndices, request.movedAPs);
        if (compares)
            SubtractComparison(grid, request.comparison ? *request.comparison : survey, settings, request);
    }
    if (std::ranges::count(grid.mask, 0) == layout->CellCount())
        return std::nullopt;

    // Before the limits apply: they would lift a value that is too weak to be shown above the minimum.
    grid.shown = grid.mask;
    for (int cell = 0; cell < layout->CellCount() && !request.difference; ++cell) {
        if (grid.cellValues[cell] <= float(request.minimumShown))
            grid.shown[layout->Flipped(cell)] = false;
    }
    grid.unclippedValues = grid.cellValues;
    ApplyLegendLimits(grid, request);
    return grid;
}

bool HeatmapImage::Shows(double xMm, double yMm) const {
    const QPoint pixel = frame.PixelAt(xMm, yMm);
    return image.valid(pixel) && qAlpha(image.pixel(pixel)) > 0;
}

BandRange HeatmapImage::RangeAt(double xMm, double yMm) const {
    if (!Shows(xMm, yMm))
        return {};
    const QPoint pixel = frame.PixelAt(xMm, yMm);
    const GridPlacement placement = frame.PlacementOf(grid.layout);
    const float value = ValuesOf(grid).At(placement.ColumnAt(pixel.x()), placement.RowAt(pixel.y()));
    return levels.RangeOfLevel(levels.LevelOf(value + float(grid.offset)));
}

HeatmapImage Chart(HeatmapGrid grid, const HeatmapLook& look, const MapFrame& frame) {
    HeatmapImage chart;
    chart.frame = frame;
    const float offset = float(grid.offset);
    chart.levels.SetContourLevels(grid.minValue + offset, grid.maxValue + offset, look.threshold1, look.threshold2,
                                  look.style, look.regions);
    const GridLayout& layout = grid.layout;
    const GridPlacement placement = frame.PlacementOf(layout);
    chart.image = RasterizeContours(ValuesOf(grid), chart.levels, frame.size, placement, offset);

    const auto maskTile = [&](int column, int row, const TilePattern& pattern) {
        TileCorners corners;
        std::ranges::transform(TileCornerIndexes(column, row, layout.cols, layout.rows), corners.begin(),
                               [&](int node) { return grid.shown[node]; });
        RenderCellTile(chart.image, pattern, corners, TileMode::Coverage);
    };
    ForEachCellTile(chart.image.size(), placement, layout.cols, layout.rows, maskTile);
    chart.grid = std::move(grid);
    return chart;
}

MapFrame SurveyHeatmapFrame(const GridLayout& grid, float planMmPerPixel, int longestSide) {
    MapFrame frame = MapFrame::Fit(grid.extent, longestSide);
    if (!frame.size.isEmpty() && planMmPerPixel >= frame.mmPerPixel) {
        const QSizeF sizeMm(double(grid.extent.right) - grid.extent.left, double(grid.extent.top) - grid.extent.bottom);
        frame.mmPerPixel = planMmPerPixel;
        frame.size = (sizeMm / planMmPerPixel).toSize();
    }
    return frame;
}

HeatmapImage RenderSurveyHeatmap(const SurveyData& survey, const MapSettings& settings, const HeatmapRequest& request,
                                 const HeatmapLook& look, int longestSide) {
    std::optional<HeatmapGrid> grid = BuildHeatmapGrid(survey, settings, request);
    if (!grid)
        return {};
    const MapFrame frame = SurveyHeatmapFrame(grid->layout, survey.props.scale, longestSide);
    return Chart(std::move(*grid), look, frame);
}

HeatmapImage DrawHeatmapImage(const SurveyData& survey, const MapSettings& settings, const HeatmapRequest& request,
                              const HeatmapLook& look) {
    std::optional<HeatmapGrid> grid = BuildHeatmapGrid(survey, settings, request);
    if (!grid)
        return {};
    const MapFrame frame = MapFrame::Fit(grid->layout.extent, settings.GetChartImageSize());
    return Chart(std::move(*grid), look, frame);
}
