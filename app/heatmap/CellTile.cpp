#include "app/heatmap/CellTile.h"

#include <algorithm>
#include <cmath>

namespace {

/// The pixels along one axis that lie between `node` and the next.
struct PixelRun {
    int node;
    int first;
    int count;
};

std::vector<PixelRun> RunsAlong(int pixelCount, double firstNode, double step, int nodeCount) {
    std::vector<PixelRun> runs;
    for (int pixel = 0; pixel < pixelCount; ++pixel) {
        const int node = int(std::clamp(std::floor((pixel + 0.5 - firstNode) / step), -1.0, nodeCount - 1.0));
        if (runs.empty() || runs.back().node != node)
            runs.push_back({node, pixel, 0});
        ++runs.back().count;
    }
    return runs;
}

QRgb WithCoverage(QRgb pixel, double coverage) {
    const int alpha = int(coverage * 255 + 0.5);
    return alpha == 0 ? 0 : qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), alpha);
}

} // namespace

void ForEachCellTile(QSize size, const GridPlacement& placement, int cols, int rows,
                     const std::function<void(int column, int row, const TilePattern&)>& paint) {
    const double left = placement.firstNode.x();
    const double top = placement.firstNode.y() + (rows - 1) * placement.stepY;
    const QSizeF cell(placement.stepX, -placement.stepY);
    const std::vector<PixelRun> columns = RunsAlong(size.width(), left, cell.width(), cols);
    for (const PixelRun& row : RunsAlong(size.height(), top, cell.height(), rows)) {
        for (const PixelRun& column : columns) {
            const QPointF corner(left + column.node * cell.width(), top + row.node * cell.height());
            paint(column.node, row.node, {QRect(column.first, row.first, column.count, row.count), {corner, cell}});
        }
    }
}

std::array<int, 4> TileCornerIndexes(int column, int row, int cols, int rows) {
    const int left = std::max(column, 0);
    const int right = std::min(column + 1, cols - 1);
    const int top = std::max(row, 0) * cols;
    const int bottom = std::min(row + 1, rows - 1) * cols;
    return {top + left, top + right, bottom + right, bottom + left};
}

TileCorners TileAlternatives(const TileCorners& corners) {
    // A corner gives way to a value that two of the other three share, unless the third one sides with the corner.
    TileCorners alternatives = corners;
    for (int corner = 0; corner < 4; ++corner) {
        const std::array others = {corners[(corner + 1) % 4], corners[(corner + 2) % 4], corners[(corner + 3) % 4]};
        if (std::ranges::count(others, corners[corner]) > 0)
            continue;
        if (others[0] == others[1] || others[0] == others[2])
            alternatives[corner] = others[0];
        else if (others[1] == others[2])
            alternatives[corner] = others[1];
    }
    return alternatives;
}

void FillCellTile(QImage& image, const TilePattern& pattern, const TileCorners& corners,
                  const TileCorners& alternatives, TileMode mode) {
    const bool uniform = std::ranges::count(corners, corners[0]) == 4 && alternatives == corners;
    if (uniform && mode == TileMode::Coverage && corners[0] != 0)
        return;

    const QRectF& cell = pattern.cell;
    const QPointF middle = cell.center();
    const double radius = cell.width() / 2;
    for (int y = pattern.pixels.top(); y <= pattern.pixels.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (uniform) {
            std::fill_n(line + pattern.pixels.left(), pattern.pixels.width(), corners[0]);
            continue;
        }
        const bool upper = y + 0.5 < middle.y();
        const double dy = y + 0.5 - (upper ? cell.top() : cell.bottom());
        for (int x = pattern.pixels.left(); x <= pattern.pixels.right(); ++x) {
            const bool left = x + 0.5 <= middle.x();
            const int corner = upper ? (left ? 0 : 1) : (left ? 3 : 2);
            const quint32 own = corners[corner];
            const quint32 alternative = alternatives[corner];
            double inDisc = 1;
            if (own != alternative) {
                const double dx = x + 0.5 - (left ? cell.left() : cell.right());
                inDisc = std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5, 0.0, 1.0);
            }
            if (mode == TileMode::Color)
                line[x] = inDisc >= 0.5 ? own : alternative;
            else
                line[x] = WithCoverage(line[x], (own ? inDisc : 0) + (alternative ? 1 - inDisc : 0));
        }
    }
}

void RenderCellTile(QImage& image, const TilePattern& pattern, const TileCorners& corners, TileMode mode) {
    FillCellTile(image, pattern, corners, TileAlternatives(corners), mode);
}
