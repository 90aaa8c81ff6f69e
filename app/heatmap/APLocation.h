#pragma once

#include "app/heatmap/GridLayout.h"
#include "app/heatmap/Parallel.h"

#include <span>

/// A place on the map that belongs to an access point: where it is estimated to be, its marker, or a label's position.
struct _APLocation {
    int x = 0; ///< millimetres
    int y = 0;
    double height = -1; ///< metres above the ground in Google Earth; negative when not known
    int apIndex = kNoAP;
    int areaCells = 0;  ///< labels only: the size of the labelled area
    int groupValue = 0; ///< labels only: the area's data rate, or -1
    int radioId = 0;    ///< the id of the marker or predicted radio, which names it when there is no access point
    /// Labels only: around the label, a square this many cells from its middle to its edge shows the area alone.
    int roomCells = 0;

    bool operator==(const _APLocation&) const = default;
};

/// Leaves one entry in `locations` for each access point of the filter text that can be located. With `keepExisting`,
/// entries that are there already stay as they are, in front of the new ones. False, with nothing added, if cancelled.
bool CalcAPLocations(const SurveyData& survey, const MapSettings& settings, bool keepExisting, const QString& apFilter,
                     std::vector<_APLocation>& locations, const CancelCheck& cancelled = {});

/// The centre, in millimetres, of the nodes with the twenty highest whole values, each weighted by the square of its
/// lead over the lowest of those. None when there is no peak.
std::optional<QPoint> CalcWeightedAPLocation(const GridLayout& grid, std::span<const float> values);

/// The survey's AP markers, for labelling.
std::vector<_APLocation> APMarkerLocations(const SurveyData& survey);
