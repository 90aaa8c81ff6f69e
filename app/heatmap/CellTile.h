#pragma once

#include "app/heatmap/ContourRaster.h"

#include <QRect>

#include <array>
#include <functional>

// Areas are painted cell by cell. Each corner of a cell keeps a quarter disc around itself and the rest of its quadrant
// goes to a value chosen from the other corners, so that boundaries run in curves rather than in steps.

/// One value per corner of a cell: top-left, top-right, bottom-right, bottom-left.
using TileCorners = std::array<quint32, 4>;

enum class TileMode {
    Color,   ///< The values are pixels.
    Coverage ///< A value of 0 takes the pixel's alpha away, with a soft edge; any other leaves the pixel as it is.
};

/// The pixels of an image that belong to one cell, and where the whole cell lies, which may be partly outside them.
struct TilePattern {
    QRect pixels;
    QRectF cell;
};

/// Calls `paint` for each cell that has pixels in an image of `size`, with the column and the row, counted from the
/// top, of its top-left node. Together the cells cover the image exactly once, so those along the edge may start at -1
/// or end beyond the last node. `placement` has row 0 at the bottom.
void ForEachCellTile(QSize size, const GridPlacement& placement, int cols, int rows,
                     const std::function<void(int column, int row, const TilePattern&)>& paint);

/// The indexes of a cell's corner nodes in a grid that has row 0 at the top; the edge nodes stand in for missing ones.
std::array<int, 4> TileCornerIndexes(int column, int row, int cols, int rows);

/// For each corner, the value of the part of its quadrant outside the quarter disc.
TileCorners TileAlternatives(const TileCorners& corners);

/// `image` is Format_ARGB32.
void FillCellTile(QImage& image, const TilePattern& pattern, const TileCorners& corners,
                  const TileCorners& alternatives, TileMode mode);
void RenderCellTile(QImage& image, const TilePattern& pattern, const TileCorners& corners, TileMode mode);
