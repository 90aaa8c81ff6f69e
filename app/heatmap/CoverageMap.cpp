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

std::vector<_APLocation> FindLabels(const CoverageGrid& coverage, const CoverageOptions& options) {
    const GridLayout& layout = coverage.layout;
    std::vector<_APLocation> labels;
    std::map<int, std::size_t> labelOfArea;
    for (const RegionGrid& grid : LabelledGrids(coverage, options)) {
        CellMask visited(layout.CellCount());
        for (int node = 0; node < layout.CellCount(); ++node) {
            const int id = grid.cells[node];
            if (id == 0 || !coverage.mask[node] || visited[node])
                continue;
            const RegionLabel region =
                FindRegionLabel({node % layout.cols, node / layout.cols}, grid, coverage.mask, visited);
            const auto [slot, isNew] = labelOfArea.try_emplace(id, labels.size());
            if (isNew)
                labels.push_back({.apIndex = coverage.areas[id].apIndex, .groupValue = coverage.areas[id].rateMbps});
            if (_APLocation& label = labels[slot->second]; region.cellCount > label.areaCells) {
                label.x = ConvertUnits(layout.CellX(region.center.x()), layout.unit, Unit::Millimetres);
                label.y =
                    ConvertUnits(layout.CellY(layout.rows - 1 - region.center.y()), layout.unit, Unit::Millimetres);
                label.areaCells = region.cellCount;
            }
        }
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
        map.labels = FindLabels(map.grid, options);
    return map;
}
