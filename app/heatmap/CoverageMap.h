#pragma once

#include "app/heatmap/APLocation.h"
#include "app/heatmap/CoverageGrid.h"
#include "app/heatmap/MapImage.h"

/// 0xRRGGBB.
constexpr quint32 kOverlapColor = 0xFF0000;

struct CoverageMap : MapImage {
    /// One for each access point, channel or data rate, at the middle of its largest region.
    std::vector<_APLocation> labels;
};

/// Paints the areas within the frame. Where they overlap their colours are mixed, or replaced by kOverlapColor.
CoverageMap PaintCoverageMap(const CoverageGrid& coverage, const CoverageOptions& options, const MapFrame& frame);

/// CalcAPCoverageGrid, then PaintCoverageMap in the size that the level of detail asks for. It shows `viewport`, or
/// else the whole grid. Null when there is no grid, or if cancelled.
CoverageMap DrawAPCoverageMap(const SurveyData& survey, const MapSettings& settings, const CoverageOptions& options,
                              const std::optional<MapRect>& viewport = {}, const CancelCheck& cancelled = {});
