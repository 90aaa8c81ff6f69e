#include "app/heatmap/CoverageMap.h"

#include "app/heatmap/CellTile.h"

#include <algorithm>

namespace {

/// The distinct colours that the areas bring to one part of a cell.
class ColorMix {
public:
    void Clear() { m_colors.clear(); }

    void Add(quint32 color) {
        if (color != 0 && std::ranges::find(m_colors, color) == m_colors.end())
            m_colors.push_back(color);
    }

    QRgb Pixel(int overlapThreshold) const {
        const int count = int(m_colors.size());
        if (count == 0)
            return 0;
        if (overlapThreshold > 0 && count >= overlapThreshold)
            return QColor(kOverlapColor).rgb();
        int red = 0;
        int green = 0;
        int blue = 0;
        for (quint32 color : m_colors) {
            red += qRed(color);
            green += qGreen(color);
            blue += qBlue(color);
        }
        return qRgb(red / count, green / count, blue / count);
    }

private:
    std::vector<quint32> m_colors;
};

// All tiles of a cell consist of the same eight parts, so the colours are mixed per part rather than per pixel.
void PaintAreas(QImage& image, const CoverageGrid& coverage, const GridPlacement& placement, int overlapThreshold) {
    const GridLayout& layout = coverage.layout;
    std::array<ColorMix, 4> discs;
    std::array<ColorMix, 4> rests;
    const auto paintTile = [&](int column, int row, const TilePattern& pattern) {
        const std::array<int, 4> nodes = TileCornerIndexes(column, row, layout.cols, layout.rows);
        TileCorners corners;
        for (const RegionGrid& grid : coverage.areaGrids) {
            std::ranges::transform(nodes, corners.begin(), [&](int node) {
                return coverage.mask[node] ? coverage.areas[grid.cells[node]].color : 0;
            });
            if (corners == TileCorners{})
                continue;
            const TileCorners alternatives = TileAlternatives(corners);
            for (int corner = 0; corner < 4; ++corner) {
                discs[corner].Add(corners[corner]);
                rests[corner].Add(alternatives[corner]);
            }
        }
        TileCorners alternatives;
        for (int corner = 0; corner < 4; ++corner) {
            corners[corner] = discs[corner].Pixel(overlapThreshold);
            alternatives[corner] = rests[corner].Pixel(overlapThreshold);
            discs[corner].Clear();
            rests[corner].Clear();
        }
        // Where three or four areas meet, each would keep only its disc and leave a speck that looks like a dead spot.
        if (std::ranges::count(corners, 0u) <= 1) {
            for (int corner = 0; corner < 4; ++corner)
                alternatives[corner] = alternatives[corner] != 0 ? alternatives[corner] : corners[corner];
        }
        FillCellTile(image, pattern, corners, alternatives, TileMode::Color);
    };
    ForEachCellTile(image.size(), placement, layout.cols, layout.rows, paintTile);
}

/// The grids to label. Grouped areas are joined under the id of the first.
std::vector<RegionGrid> LabelledGrids(const CoverageGrid& coverage, const CoverageOptions& options) {
    if (!options.IsGrouped() || coverage.areaGrids.size() < 2)
        return coverage.areaGrids;

    std::vector<RegionGrid> grids;
    std::map<int, std::pair<int, std::size_t>> firstIdAndGridByKey;
    for (int id = 1; id < std::ssize(coverage.areas); ++id) {
        const CoverageArea& area = coverage.areas[id];
        const int key = options.channels ? area.channel : area.rateMbps;
        const auto [group, isNew] = firstIdAndGridByKey.try_emplace(key, id, grids.size());
        if (isNew)
            grids.emplace_back(coverage.layout.cols, coverage.layout.rows);
        const auto [firstId, grid] = group->second;
        for (int node = 0; node < coverage.layout.CellCount(); ++node) {
            if (coverage.GridOf(id).cells[node] > 0)
                grids[grid].cells[node] = firstId;
        }
    }
    return grids;
}

/// For each cell of `region`, how many steps, in any of the eight directions, lead to the nearest cell outside it or
/// off the grid.
std::vector<int> DepthInside(const CellMask& region, int cols, int rows) {
    std::vector<int> depth(region.size());
    for (int node = 0; node < std::ssize(region); ++node)
        depth[node] = region[node] ? INT_MAX / 2 : 0;
    const auto relax = [&](int x, int y, int dx, int dy) {
        const int nx = x + dx;
        const int ny = y + dy;
        const int from = nx < 0 || ny < 0 || nx >= cols || ny >= rows ? 0 : depth[ny * cols + nx];
        depth[y * cols + x] = std::min(depth[y * cols + x], from + 1);
    };
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            if (region[y * cols + x]) {
                for (auto [dx, dy] : {std::pair{-1, -1}, {0, -1}, {1, -1}, {-1, 0}})
                    relax(x, y, dx, dy);
            }
        }
    }
    for (int y = rows - 1; y >= 0; --y) {
        for (int x = cols - 1; x >= 0; --x) {
            if (region[y * cols + x]) {
                for (auto [dx, dy] : {std::pair{1, 1}, {0, 1}, {-1, 1}, {1, 0}})
                    relax(x, y, dx, dy);
            }
        }
    }
    return depth;
}

/// The 8-connected cells of one id that hold `start`, from cells not yet visited.
std::vector<int> RegionFrom(int start, const RegionGrid& grid, CellMask& visited) {
    const int id = grid.cells[start];
    std::vector<int> cells = {start};
    visited[start] = true;
    for (std::size_t next = 0; next < cells.size(); ++next) {
        const int x = cells[next] % grid.width;
        const int y = cells[next] / grid.width;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int node = (y + dy) * grid.width + x + dx;
                if (grid.Contains(x + dx, y + dy) && !visited[node] && grid.cells[node] == id) {
                    visited[node] = true;
                    cells.push_back(node);
                }
            }
        }
    }
    return cells;
}

// A label belongs where its own colour shows: a label in the middle of an area that others cover too would stand on a
// mixed colour, and areas that cover a whole floor would put all their labels in one heap at its middle.
std::vector<_APLocation> FindLabels(const CoverageGrid& coverage, const CoverageOptions& options,
                                    std::vector<_APLocation>& crowdedOut) {
    const GridLayout& layout = coverage.layout;
    const std::vector<RegionGrid> grids = LabelledGrids(coverage, options);
    std::vector<int> coveredBy(layout.CellCount());
    for (const RegionGrid& grid : grids) {
        for (int node = 0; node < layout.CellCount(); ++node)
            coveredBy[node] += coverage.mask[node] && grid.cells[node] > 0;
    }

    std::vector<_APLocation> labels;
    std::map<int, std::size_t> labelOfArea;
    std::set<int> shown;
    for (const RegionGrid& grid : grids) {
        RegionGrid alone(layout.cols, layout.rows);
        for (int node = 0; node < layout.CellCount(); ++node) {
            alone.cells[node] = coveredBy[node] == 1 ? grid.cells[node] : 0;
            if (grid.cells[node] > 0 && coverage.mask[node])
                shown.insert(grid.cells[node]);
        }
        CellMask visited(layout.CellCount());
        for (int node = 0; node < layout.CellCount(); ++node) {
            const int id = alone.cells[node];
            if (id == 0 || visited[node])
                continue;
            const std::vector<int> cells = RegionFrom(node, alone, visited);
            CellMask inside(layout.CellCount());
            QPointF middle;
            for (int cell : cells) {
                inside[cell] = true;
                middle += QPointF(cell % layout.cols, cell / layout.cols) / double(cells.size());
            }
            const std::vector<int> depth = DepthInside(inside, layout.cols, layout.rows);
            // The deepest cell, and of those the one nearest the middle, so that a round area is labelled at its
            // centre.
            const auto distance = [&](int cell) {
                return QLineF(middle, QPointF(cell % layout.cols, cell / layout.cols)).length();
            };
            const int best = *std::ranges::min_element(cells, [&](int a, int b) {
                return depth[a] != depth[b] ? depth[a] > depth[b] : distance(a) < distance(b);
            });
            const auto [slot, isNew] = labelOfArea.try_emplace(id, labels.size());
            if (isNew)
                labels.push_back({.apIndex = coverage.areas[id].apIndex, .groupValue = coverage.areas[id].rateMbps});
            if (_APLocation& label = labels[slot->second]; int(cells.size()) > label.areaCells) {
                label.x = ConvertUnits(layout.CellX(best % layout.cols), layout.unit, Unit::Millimetres);
                label.y =
                    ConvertUnits(layout.CellY(layout.rows - 1 - best / layout.cols), layout.unit, Unit::Millimetres);
                label.areaCells = int(cells.size());
                label.roomCells = depth[best];
            }
        }
    }
    for (int id : shown) {
        if (!labelOfArea.contains(id))
            crowdedOut.push_back({.apIndex = coverage.areas[id].apIndex, .groupValue = coverage.areas[id].rateMbps});
    }
    return labels;
}

} // namespace

QImage PaintCoverageAreas(const CoverageGrid& coverage, int overlapThreshold, const MapFrame& frame) {
    QImage image(frame.size, QImage::Format_ARGB32);
    PaintAreas(image, coverage, frame.PlacementOf(coverage.layout), overlapThreshold);
    return image;
}

CoverageMap DrawAPCoverageMap(const SurveyData& survey, const MapSettings& settings, const CoverageOptions& options,
                              const CancelCheck& cancelled) {
    std::optional<CoverageGrid> coverage = CalcAPCoverageGrid(survey, settings, options, cancelled);
    if (!coverage)
        return {};
    CoverageMap map;
    map.grid = std::move(*coverage);
    map.frame = MapFrame::Fit(map.grid.layout.extent, settings.GetChartImageSize());
    map.image = PaintCoverageAreas(map.grid, options.overlapThreshold, map.frame);
    if (options.labels && !options.surveyMap)
        map.labels = FindLabels(map.grid, options, map.crowdedOut);
    return map;
}
