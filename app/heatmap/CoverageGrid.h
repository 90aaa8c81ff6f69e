#pragma once

#include "app/heatmap/CContourGraph.h"
#include "app/heatmap/Parallel.h"

/// Which areas a coverage, channel, data-rate or survey map has, and how they are coloured.
struct CoverageOptions {
    struct RateRange {
        int lowestMbps;
        int highestMbps;
    };

    QString apFilter;
    int minSNR = 8;
    /// Each cell goes to one access point only.
    bool strongestOnly = false;
    /// Otherwise the colours follow the data rate on a data-rate map, and the channel on any other.
    bool colorPerAP = true;
    /// From this many overlapping colours on, a place is highlighted; 0 for never.
    int overlapThreshold = 0;
    /// Makes it a channel map: only access points that occupy one of these channels count.
    std::optional<std::set<int>> channels = {};
    /// Makes it a data-rate map: an access point has an area for each rate it was seen with.
    std::optional<RateRange> rates = {};
    int rateSources = AllReadings;
    /// One area of everything that was surveyed, and none for the access points.
    bool surveyMap = false;
    bool labels = true;

    /// Whether the areas of one channel or one rate count as one, since they share a colour.
    bool IsGrouped() const { return !colorPerAP && (channels || rates); }
};

struct CoverageArea {
    quint32 color = 0; ///< 0xRRGGBB
    int apIndex = kNoAP;
    int channel = -1;  ///< channel maps only
    int rateMbps = -1; ///< data-rate maps only
};

struct CoverageGrid {
    GridLayout layout;
    /// By area id. Id 0 means "no area", and has a placeholder.
    std::vector<CoverageArea> areas;
    /// The id of the area that holds each node. With `strongestOnly` all areas share one grid; otherwise grid k belongs
    /// to area k + 1.
    std::vector<RegionGrid> areaGrids;
    /// The nodes near data points; only those are to be drawn.
    CellMask mask;

    const RegionGrid& GridOf(int areaId) const { return areaGrids[areaGrids.size() == 1 ? 0 : areaId - 1]; }
};

/// An area is where its access point's interpolated signal-to-noise ratio exceeds the minimum. None without data points
/// and floor plan, or if cancelled.
std::optional<CoverageGrid> CalcAPCoverageGrid(const SurveyData& survey, const MapSettings& settings,
                                               const CoverageOptions& options, const CancelCheck& cancelled = {});

/// The 20 MHz channels that an access point's channel spans, its primary first.
std::vector<int> OccupiedChannels(const _APDetails& ap);
