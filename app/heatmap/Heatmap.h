#pragma once

#include "app/heatmap/CContourGraph.h"
#include "app/heatmap/MapImage.h"

/// Which values a heat map shows.
struct HeatmapRequest {
    /// An AP filter text. With only spectrum channels in it, the map shows their interference.
    QString apFilter;
    HeatmapValueKind kind = HeatmapValueKind::Signal;
    std::vector<_MovedRefAP> movedAPs = {};

    // These four are in the legend's scale: dBm for signal and noise.
    std::optional<int> fixedMinimum = {}; ///< The range starts here, and lower values are raised into it.
    std::optional<int> fixedMaximum = {};
    std::optional<int> minimumCap = {};   ///< A range taken from the data starts here at the latest.
    std::optional<int> maximumFloor = {}; ///< A range taken from the data reaches at least this far.

    /// In the grid's scale. Cells that are no higher are left clear, except on a difference map.
    int minimumShown = 0;

    /// Values are shown as they are, negative ones included, and the comparison is subtracted if there is one.
    bool difference = false;
    QString comparisonFilter = {};
    const SurveyData* comparison = nullptr; ///< Null compares with the survey itself.
};

/// The unit of a legend's numbers; empty for counts.
QString HeatmapValueUnit(HeatmapValueKind kind, bool difference);

struct HeatmapGrid {
    GridLayout layout;
    std::vector<float> cellValues;      ///< row 0 at the bottom
    std::vector<float> unclippedValues; ///< the same before the fixed limits were applied
    CellMask mask;                      ///< the nodes near data points; row 0 at the top
    CellMask shown;                     ///< those of them that exceed the minimum shown value
    float minValue = 0;                 ///< the range for the legend, in the grid's scale
    float maxValue = 0;
    int offset = 0; ///< added to a value, gives the legend's scale
};

/// None when the filter selects nothing or no data point has anything to show for it.
std::optional<HeatmapGrid> BuildHeatmapGrid(const SurveyData& survey, const MapSettings& settings,
                                            const HeatmapRequest& request);

/// How a heat map is coloured. Changing it needs no new grid.
struct HeatmapLook {
    int threshold1 = -80; ///< in the legend's scale
    int threshold2 = -60;
    LegendStyle style = {};
    int regions = kAutomaticRegions;
};

struct HeatmapImage : MapImage {
    HeatmapGrid grid;
    ContourLevels levels; ///< in the legend's scale

    /// Whether the image has a colour at a survey position.
    bool Shows(double xMm, double yMm) const;
    /// The range of the level shown at a survey position; 0 to 0 where the image is clear.
    BandRange RangeAt(double xMm, double yMm) const;
};

/// Paints the grid's contours within the frame, and leaves clear what is not to be shown.
HeatmapImage Chart(HeatmapGrid grid, const HeatmapLook& look, const MapFrame& frame);

/// Enough for a full screen, and few enough pixels to repaint while a slider is dragged.
constexpr int kLongestSurveyHeatmapSide = 2400;

/// The whole grid in the pixels of the floor plan, or in larger ones if there would be more than `longestSide`.
MapFrame SurveyHeatmapFrame(const GridLayout& grid, float planMmPerPixel, int longestSide = kLongestSurveyHeatmapSide);

/// The survey map's overlay: BuildHeatmapGrid, then Chart in the SurveyHeatmapFrame. Null when there is nothing to
/// draw.
HeatmapImage RenderSurveyHeatmap(const SurveyData& survey, const MapSettings& settings, const HeatmapRequest& request,
                                 const HeatmapLook& look, int longestSide = kLongestSurveyHeatmapSide);

/// A report's overlay, in the size that the level of detail asks for. Its levels are those of the survey map's.
HeatmapImage DrawHeatmapImage(const SurveyData& survey, const MapSettings& settings, const HeatmapRequest& request,
                              const HeatmapLook& look);
