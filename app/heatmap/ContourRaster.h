#pragma once

#include "app/heatmap/ContourLevels.h"

#include <QImage>
#include <QPointF>

#include <span>

/// Values on a regular grid, row by row. The values are not owned.
struct ValueGrid {
    std::span<const float> values;
    int cols = 0;
    int rows = 0;

    /// Bilinear interpolation at a fractional column and row; beyond the outer nodes the edge value holds.
    float At(double column, double row) const;
};

/// Where the nodes of a grid lie in an image: node (c, r) is at firstNode + (c * stepX, r * stepY). The top-left pixel
/// covers (0, 0) to (1, 1). A negative `stepY` puts row 0 at the bottom.
struct GridPlacement {
    QPointF firstNode;
    double stepX = 1;
    double stepY = 1;

    /// Stretches the grid so that its outer nodes lie on the edges of the image, row 0 at the top.
    static GridPlacement Filling(QSize image, int cols, int rows);

    double ColumnAt(int pixelX) const { return (pixelX + 0.5 - firstNode.x()) / stepX; }
    double RowAt(int pixelY) const { return (pixelY + 0.5 - firstNode.y()) / stepY; }
};

/// How many lines of an image one thread paints in one go.
constexpr int kRasterBandLines = 16;

/// Paints filled contours: every pixel gets exactly the colour of the level that holds the grid's value, plus
/// `valueOffset`, at its centre. The image is opaque Format_ARGB32; null without values, levels or pixels.
QImage RasterizeContours(const ValueGrid& grid, const ContourLevels& levels, QSize size, const GridPlacement& placement,
                         float valueOffset = 0);
