#pragma once

#include "app/heatmap/APLocation.h"
#include "app/heatmap/CoverageGrid.h"
#include "app/heatmap/MapImage.h"

/// 0xRRGGBB.
constexpr quint32 kOverlapColor = 0xFF0000;

struct CoverageMap : MapImage {
    CoverageGrid grid;
    /// One for each access point, channel or data rate, at the middle of its largest region.
    std::vector<_APLocation> labels;
};

/// Paints the areas within the frame. Where they overlap their colours are mixed, or from `overlapThreshold` colours on
/// replaced by kOverlapColor.
QImage PaintCoverageAreas(const CoverageGrid& coverage, int overlapThreshold, const MapFrame& frame);

/// The whole grid, in the size that the level of detail asks for. Null when there is no grid, or if cancelled.
CoverageMap DrawAPCoverageMap(const SurveyData& survey, const MapSettings& settings, const CoverageOptions& options,
                              const CancelCheck& cancelled = {});
