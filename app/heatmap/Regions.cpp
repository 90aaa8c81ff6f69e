#include "app/heatmap/Regions.h"

#include <algorithm>
#include <array>
#include <span>

std::vector<QPoint> FillRegion(QPoint start, const RegionGrid& grid, const CellMask& mask, CellMask& visited,
                               Connectivity connectivity) {
    static constexpr std::array<QPoint, 8> kNeighbours = {
        {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {-1, 1}, {1, -1}}};
    std::vector<QPoint> region;
    if (!grid.Contains(start.x(), start.y()))
        return region;

    const int id = grid.At(start.x(), start.y());
    const auto visit = [&](QPoint cell) {
        const int index = cell.y() * grid.width + cell.x();
        if (grid.Holds(cell.x(), cell.y(), id) && mask[index] && !visited[index]) {
            visited[index] = true;
            region.push_back(cell);
        }
    };
    visit(start);
    for (std::size_t next = 0; next < region.size(); ++next) {
        for (QPoint step : std::span(kNeighbours).first(connectivity == Connectivity::Sides ? 4 : 8))
            visit(region[next] + step);
    }
    return region;
}

RegionLabel FindRegionLabel(QPoint start, const RegionGrid& grid, const CellMask& mask, CellMask& visited) {
    const std::vector<QPoint> region = FillRegion(start, grid, mask, visited);
    const int count = int(region.size());
    if (count == 0)
        return {};
    QPoint sum;
    for (QPoint cell : region)
        sum += cell;
    return {count, {(sum.x() + count / 2) / count, (sum.y() + count / 2) / count}};
}

BoundaryDirection NextBoundaryDirection(QPoint corner, const RegionGrid& grid, int id, BoundaryDirection previous) {
    using enum BoundaryDirection;
    const int x = corner.x();
    const int y = corner.y();
    const int square = grid.Holds(x - 1, y - 1, id) + 2 * grid.Holds(x, y - 1, id) + 4 * grid.Holds(x - 1, y, id) +
                       8 * grid.Holds(x, y, id);
    const std::array directions = {
        Stop, Up,   Right, Right, Left, Up,  previous == Up ? Left : Right, Right, Down, previous == Right ? Up : Down,
        Down, Down, Left,  Up,    Left, Stop};
    return directions[square];
}

std::vector<QPoint> TraceRegionBoundary(QPoint start, const RegionGrid& grid, int id) {
    static constexpr std::array<QPoint, 5> kSteps = {{{0, 0}, {0, -1}, {-1, 0}, {0, 1}, {1, 0}}};
    start = {std::clamp(start.x(), 0, grid.width), std::clamp(start.y(), 0, grid.height)};
    std::vector<QPoint> outline;
    QPoint corner = start;
    BoundaryDirection direction = BoundaryDirection::Stop;
    do {
        direction = NextBoundaryDirection(corner, grid, id, direction);
        if (grid.Contains(corner.x(), corner.y()))
            outline.push_back(corner);
        corner += kSteps[int(direction)];
    } while (corner != start);
    return outline;
}

void PolygonScanlineSpans(const std::vector<QPoint>& outline, int id, const RegionGrid& grid, CellMask& mask) {
    if (outline.empty())
        return;
    const auto mark = [&](int x, int y) {
        if (grid.Contains(x, y))
            mask[y * grid.width + x] = true;
    };

    std::vector<std::vector<int>> crossings(grid.height);
    QPoint from = outline.back();
    for (QPoint to : outline) {
        const int last = std::min(std::max(from.y(), to.y()), grid.height - 1);
        for (int y = std::max(std::min(from.y(), to.y()) + 1, 0); y <= last; ++y)
            crossings[y].push_back(to.x() + (y - to.y()) / (from.y() - to.y()) * (from.x() - to.x()));
        from = to;
    }
    for (int y = 0; y < grid.height; ++y) {
        std::ranges::sort(crossings[y]);
        for (std::size_t pair = 0; pair + 1 < crossings[y].size(); pair += 2) {
            for (int x = crossings[y][pair]; x < crossings[y][pair + 1]; ++x) {
                if (grid.Holds(x, y, id))
                    mark(x, y);
            }
        }
    }

    bool cameDown = false;
    for (std::size_t i = 1; i < outline.size(); ++i) {
        const QPoint a = outline[i - 1];
        const QPoint b = outline[i];
        const bool goesDown = a.x() == b.x() && a.y() < b.y();
        for (int y = a.y(); goesDown && y < b.y(); ++y)
            mark(b.x(), y);
        if (a.y() == b.y() && a.x() > b.x()) {
            for (int x = b.x(); x < a.x() + (cameDown ? 1 : 0); ++x)
                mark(x, b.y());
        }
        cameDown = goesDown;
    }
}
