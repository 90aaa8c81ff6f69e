#include "app/heatmap/ContourRaster.h"

#include "app/heatmap/Parallel.h"

#include <algorithm>

namespace {

/// A position between two neighbouring nodes of one axis.
struct Between {
    int first;
    int second;
    float fraction;

    Between(double position, int nodeCount) {
        const double inside = std::clamp(position, 0.0, nodeCount - 1.0);
        first = int(inside);
        second = std::min(first + 1, nodeCount - 1);
        fraction = float(inside - first);
    }
};

float Mix(float from, float to, float fraction) {
    return from + (to - from) * fraction;
}

float ValueInColumn(const ValueGrid& grid, int column, const Between& row) {
    return Mix(grid.values[row.first * grid.cols + column], grid.values[row.second * grid.cols + column], row.fraction);
}

} // namespace

float ValueGrid::At(double column, double row) const {
    const Between across(column, cols);
    const Between up(row, rows);
    return Mix(ValueInColumn(*this, across.first, up), ValueInColumn(*this, across.second, up), across.fraction);
}

GridPlacement GridPlacement::Filling(QSize image, int cols, int rows) {
    return {{0, 0}, double(image.width()) / std::max(cols - 1, 1), double(image.height()) / std::max(rows - 1, 1)};
}

QImage RasterizeContours(const ValueGrid& grid, const ContourLevels& levels, QSize size, const GridPlacement& placement,
                         float valueOffset) {
    if (grid.cols < 1 || grid.rows < 1 || grid.values.size() < std::size_t(grid.cols) * grid.rows ||
        levels.LevelCount() == 0 || size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32);
    if (image.isNull())
        return {};

    std::vector<Between> columns;
    std::vector<int> cellStarts;
    for (int x = 0; x < size.width(); ++x) {
        columns.emplace_back(placement.ColumnAt(x), grid.cols);
        if (x == 0 || columns[x].first != columns[x - 1].first)
            cellStarts.push_back(x);
    }
    cellStarts.push_back(size.width());

    std::vector<QRgb> colors(levels.LevelCount());
    std::ranges::transform(levels.levelColors, colors.begin(), ToQRgb);

    // Lines are painted apart from each other, so bands of them can be painted at once. The pixels are reached
    // through one pointer taken here: scanLine() would touch the image's own state from every thread.
    uchar* const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    const auto paintLine = [&](int y) {
        const Between row(placement.RowAt(y), grid.rows);
        auto* line = reinterpret_cast<QRgb*>(bits + y * bytesPerLine);
        for (std::size_t cell = 0; cell + 1 < cellStarts.size(); ++cell) {
            int x = cellStarts[cell];
            const int end = cellStarts[cell + 1];
            const float left = ValueInColumn(grid, columns[x].first, row);
            const float right = ValueInColumn(grid, columns[x].second, row);
            const auto levelAt = [&](int pixel) {
                return levels.LevelOf(Mix(left, right, columns[pixel].fraction) + valueOffset);
            };
            // Within a cell the value is linear along the line, so once the last pixel's level is reached it stays.
            const int lastLevel = levelAt(end - 1);
            for (int level = levelAt(x); level != lastLevel; level = levelAt(++x))
                line[x] = colors[level];
            std::fill(line + x, line + end, colors[lastLevel]);
        }
    };
    const int bands = (size.height() + kRasterBandLines - 1) / kRasterBandLines;
    ParallelFor(bands, [&](int band) {
        for (int y = band * kRasterBandLines; y < std::min((band + 1) * kRasterBandLines, size.height()); ++y)
            paintLine(y);
    });
    return image;
}
