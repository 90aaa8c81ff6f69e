#include "app/reports/kml/RegionPolygons.h"

#include <QPolygon>
#include <QRect>

namespace {

/// The boundary of the cells like `first`, which is the first of them in reading order, moved by `offset`.
Ring KmlNextRegionBoundary(const RegionGrid& grid, QPoint first, QPoint offset) {
    const std::vector<QPoint> steps = TraceRegionBoundary(first, grid, grid.At(first.x(), first.y()));
    Ring ring;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const QPoint before = steps[(i + steps.size() - 1) % steps.size()];
        const QPoint after = steps[(i + 1) % steps.size()];
        if (steps[i] - before != after - steps[i])
            ring.push_back(steps[i] + offset);
    }
    ring.push_back(ring.front());
    return ring;
}

RegionPolygon PolygonOf(const std::vector<QPoint>& cells) {
    // The region alone, with an empty border all round, so that all that lies outside it hangs together.
    const QRect box = QPolygon(QVector<QPoint>(cells.begin(), cells.end())).boundingRect().adjusted(-1, -1, 1, 1);
    RegionGrid region(box.width(), box.height());
    for (QPoint cell : cells)
        region.At(cell.x() - box.x(), cell.y() - box.y()) = 1;

    const CellMask everywhere(region.cells.size(), true);
    CellMask visited(region.cells.size());
    FillRegion({0, 0}, region, everywhere, visited, Connectivity::Sides);

    RegionPolygon polygon;
    for (int index = 0; index < std::ssize(region.cells); ++index) {
        if (region.cells[index] != 0 || visited[index])
            continue;
        const QPoint first(index % region.width, index / region.width);
        polygon.holes.push_back(KmlNextRegionBoundary(region, first, box.topLeft()));
        for (QPoint cell : FillRegion(first, region, everywhere, visited, Connectivity::Sides))
            region.At(cell.x(), cell.y()) = 1;
    }
    polygon.outline = KmlNextRegionBoundary(region, cells.front() - box.topLeft(), box.topLeft());
    return polygon;
}

} // namespace

std::vector<RegionPolygon> FindRegionPolygons(const CellMask& marked, int width, int height) {
    const RegionGrid plain(width, height);
    CellMask visited(marked.size());
    std::vector<RegionPolygon> polygons;
    for (int index = 0; index < width * height; ++index) {
        if (marked[index] && !visited[index])
            polygons.push_back(
                PolygonOf(FillRegion({index % width, index / width}, plain, marked, visited, Connectivity::Sides)));
    }
    return polygons;
}
