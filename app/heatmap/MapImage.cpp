#include "app/heatmap/MapImage.h"

#include "app/document/CMapCoords.h"

#include <cmath>

MapFrame MapFrame::Fit(const MapRect& area, int longerSide) {
    if (area.IsEmpty() || longerSide < 1)
        return {};
    const QSizeF sizeMm(double(area.right) - area.left, double(area.top) - area.bottom);
    const double mmPerPixel = std::max(sizeMm.width(), sizeMm.height()) / longerSide;
    return {double(area.left), double(area.top), mmPerPixel, (sizeMm / mmPerPixel).toSize().expandedTo({1, 1})};
}

GridPlacement MapFrame::PlacementOf(const GridLayout& grid) const {
    const QPointF originMm = grid.NodeMm(0, 0);
    const double step = grid.CellSizeMm() / mmPerPixel;
    return {QPointF(originMm.x() - leftMm, topMm - originMm.y()) / mmPerPixel, step, -step};
}

QPoint MapFrame::PixelAt(double xMm, double yMm) const {
    return {TruncateToInt(std::floor((xMm - leftMm) / mmPerPixel)),
            TruncateToInt(std::floor((topMm - yMm) / mmPerPixel))};
}

QRectF MapFrame::WindowRect(const CMapCoords& coords) const {
    const QRectF scene = SceneRect();
    const double scale = coords.MmPerPixel();
    return {scene.topLeft() / scale + coords.MapToWindow(0, 0), scene.size() / scale};
}
