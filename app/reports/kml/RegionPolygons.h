#pragma once

#include "app/heatmap/Regions.h"

/// The corners of a closed outline, the first repeated at the end. Corner (x, y) is the top-left one of cell (x, y).
/// Seen from above, with row 0 at the top, they run counter-clockwise.
using Ring = std::vector<QPoint>;

struct RegionPolygon {
    Ring outline;
    std::vector<Ring> holes;
};

/// One polygon for each group of marked cells that hang together by their sides, from the top down. An island within a
/// hole is a polygon of its own. No ring touches itself.
std::vector<RegionPolygon> FindRegionPolygons(const CellMask& marked, int width, int height);
