#pragma once

#include "app/heatmap/APLocation.h"
#include "app/heatmap/CoverageGrid.h"
#include "app/heatmap/MapImage.h"

/// 0xRRGGBB.
constexpr quint32 kOverlapColor = 0xFF0000;

struct CoverageMap : MapImage {
    CoverageGrid grid;
    /// One for each access point, channel or data rate, deep inside the largest region where it shows alone.
    std::vector<_APLocation> labels;
    /// Those that show nowhere alone, since other areas lie over them everywhere: their labels have no room.
    std::vector<_APLocation> crowdedOut;
};

/// Paints the areas within the frame. Where they overlap their colours are mixed, or from `overlapThreshold` colours on
/// replaced by kOverlapColor.
QImage PaintCoverageAreas(const CoverageGrid& coverage, int overlapThreshold, const MapFrame& frame);

/// The whole grid, in the size that the level of detail asks for. Null when there is no grid, or if cancelled.
CoverageMap DrawAPCoverageMap(const SurveyData& survey, const MapSettings& settings, const CoverageOptions& options,
                              const CancelCheck& cancelled = {});
