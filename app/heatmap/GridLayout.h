#pragma once

#include "app/document/Records.h"
#include "app/heatmap/MapSettings.h"
#include "app/heatmap/Regions.h"

#include <QPointF>

#include <optional>
#include <set>

/// The square grid over a survey on which maps are computed. Node (c, r) lies at (originX + c * cellSize,
/// originY + r * cellSize), in units.
///
/// Grids of values are stored with row 0, the lowest y, first. Masks and area grids are stored like images, with the
/// top row first.
struct GridLayout {
    Unit unit = Unit::Metres;
    MapRect extent = {}; ///< millimetres
    int extentWidth = 0; ///< in units, plus one
    int extentHeight = 0;
    int originX = 0;
    int originY = 0;
    int cellSize = 1;
    int cols = 0;
    int rows = 0;

    int CellCount() const { return cols * rows; }
    int CellX(int column) const { return originX + column * cellSize; }
    int CellY(int row) const { return originY + row * cellSize; }
    /// Turns the index of a value into that of the same node in a mask or an area grid, and back.
    int Flipped(int index) const { return (rows - 1 - index / cols) * cols + index % cols; }

    double MmPerUnit() const;
    double CellSizeMm() const { return cellSize * MmPerUnit(); }
    QPointF NodeMm(double column, double row) const;
};

enum class GridArea { DataPoints, DataPointsAndFloorPlan };

/// The finest grid within the cell budget. None when there is nothing to lay it over; an unplaced plan doesn't count.
std::optional<GridLayout> InitGrid(const SurveyData& survey, const MapSettings& settings, GridArea area);

/// Marks the nodes within a square of about `radius` units around each data point that holds one of the ScanContent
/// bits of `content` and, if `mergeRuns` is given, belongs to one of them. Radius 0 marks all nodes.
CellMask BuildCoverageMask(const SurveyData& survey, const GridLayout& grid, int content, int radius,
                           const std::set<int>* mergeRuns = nullptr);

/// The merge runs in which at least one of the access points was heard.
std::set<int> MergeRunsHearing(const SurveyData& survey, const std::set<int>& apIndices);

/// The bounds of the data points, the AP markers and the floor plan; all zero when there are none. `dataOnly` receives
/// those of the data points alone.
MapRect CalcSurveyExtent(const SurveyData& survey, MapRect* dataOnly = nullptr);
