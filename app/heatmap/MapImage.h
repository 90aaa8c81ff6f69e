#pragma once

#include "app/heatmap/ContourRaster.h"
#include "app/heatmap/GridLayout.h"

class CMapCoords;

/// The part of the survey that an image shows, with square pixels.
struct MapFrame {
    double leftMm = 0;
    double topMm = 0;
    double mmPerPixel = 1;
    QSize size;

    /// Shows `area` with `longerSide` pixels along its longer side. The size is empty when the area is.
    static MapFrame Fit(const MapRect& area, int longerSide);

    GridPlacement PlacementOf(const GridLayout& grid) const;
    /// The pixel that shows a survey position; it may lie outside the image.
    QPoint PixelAt(double xMm, double yMm) const;
    /// Where the image goes in a scene of millimetres with y negated.
    QRectF SceneRect() const { return {{leftMm, -topMm}, QSizeF(size) * mmPerPixel}; }
    /// Where the image goes on a page.
    QRectF WindowRect(const CMapCoords& coords) const;
};

/// A picture to lay over the floor plan. It is Format_ARGB32, and 0 wherever nothing is known.
struct MapImage {
    QImage image;
    MapFrame frame;

    bool IsNull() const { return image.isNull(); }
};
