#pragma once

#include <QPoint>

#include <cstdint>
#include <vector>

/// One flag per cell of a grid, row by row with row 0 at the top.
using CellMask = std::vector<std::uint8_t>;

/// An id per cell, row by row with row 0 at the top. 0 is "none".
struct RegionGrid {
    int width = 0;
    int height = 0;
    std::vector<int> cells;

    RegionGrid() = default;
    RegionGrid(int columns, int rows, int id = 0) : width(columns), height(rows), cells(columns * rows, id) {}

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    bool Holds(int x, int y, int id) const { return Contains(x, y) && At(x, y) == id; }
    int At(int x, int y) const { return cells[y * width + x]; }
    int& At(int x, int y) { return cells[y * width + x]; }
};

/// Whether cells that touch only at a corner belong together.
enum class Connectivity { Sides, SidesAndCorners };

/// The cells that have the id of `start`, are marked in `mask` and are connected to `start`. They get marked in
/// `visited`, and cells already marked there are left out.
std::vector<QPoint> FillRegion(QPoint start, const RegionGrid& grid, const CellMask& mask, CellMask& visited,
                               Connectivity connectivity = Connectivity::SidesAndCorners);

struct RegionLabel {
    int cellCount = 0;
    QPoint center; ///< The rounded mean column and row.
};

RegionLabel FindRegionLabel(QPoint start, const RegionGrid& grid, const CellMask& mask, CellMask& visited);

enum class BoundaryDirection { Stop, Up, Left, Down, Right };

/// Where the boundary of the cells of `id` goes on from `corner`, the top-left corner of the cell of that position.
/// The region is on the walker's left, and is not followed across a corner-to-corner contact.
BoundaryDirection NextBoundaryDirection(QPoint corner, const RegionGrid& grid, int id, BoundaryDirection previous);

/// The cell corners along the boundary through `start`, in walking order. Corners on the grid's right and bottom edges
/// are left out, so a caller that wants closed rings leaves the last column and row empty.
std::vector<QPoint> TraceRegionBoundary(QPoint start, const RegionGrid& grid, int id);

/// Marks the cells of `id` inside a traced outline, and the cells along its left and top edges.
void PolygonScanlineSpans(const std::vector<QPoint>& outline, int id, const RegionGrid& grid, CellMask& mask);
