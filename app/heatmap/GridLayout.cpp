#include "app/heatmap/GridLayout.h"

#include "app/document/SurveyData.h"

#include <algorithm>
#include <cmath>

namespace {

class Bounds {
public:
    void Include(int x, int y) {
        if (m_rect)
            m_rect->Include(x, y);
        else
            m_rect = MapRect{x, y, x, y};
    }
    void IncludePlan(const _SurveyProps& props) {
        if (!props.IsPlanPlaced())
            return;
        const MapRect plan = props.PlanRect();
        Include(plan.left, plan.top);
        Include(plan.right, plan.bottom);
    }
    const std::optional<MapRect>& Rect() const { return m_rect; }

private:
    std::optional<MapRect> m_rect;
};

/// The first and the last index, within 0..count - 1, of the positions first + i * step that lie within `reach` of
/// `position`, taking at most `most` positions from index `start` on.
std::pair<int, int> IndexesNear(double position, double reach, double first, int step, int start, int most, int count) {
    const double lowest = std::ceil((position - reach - first) / step);
    const double highest = std::floor((position + reach - first) / step);
    return {int(std::max({lowest, double(start), 0.0})), int(std::min({highest, start + most - 1.0, count - 1.0}))};
}

void MarkAround(CellMask& mask, const GridLayout& grid, double x, double y, int radius) {
    const int size = grid.cellSize;
    const int reach = radius + size / 2;
    const int most = 2 * radius / size + 2;

    int firstColumn = int(std::ceil((x - radius - grid.originX) / size));
    if (grid.CellX(firstColumn) > x)
        --firstColumn;
    const auto [left, right] = IndexesNear(x, reach, grid.originX, size, std::max(firstColumn, 0), most, grid.cols);

    // The rows are walked downwards, so their positions are negated.
    int topRow = int(std::floor((y + radius - grid.originY) / size));
    if (grid.CellY(topRow) < y)
        ++topRow;
    const int maxY = grid.originY + grid.extentHeight - 1;
    const int firstY = grid.CellY(topRow) > maxY ? maxY : grid.CellY(grid.rows - 1);
    const auto [top, bottom] =
        IndexesNear(-y, reach, -firstY, size, std::max(grid.rows - 1 - topRow, 0), most, grid.rows);

    for (int row = top; row <= bottom && left <= right; ++row)
        std::fill_n(mask.begin() + row * grid.cols + left, right - left + 1, true);
}

} // namespace

double GridLayout::MmPerUnit() const {
    return ConvertUnits(10, unit, Unit::Millimetres) / 10.0;
}

QPointF GridLayout::NodeMm(double column, double row) const {
    return QPointF(originX + column * cellSize, originY + row * cellSize) * MmPerUnit();
}

std::optional<GridLayout> InitGrid(const SurveyData& survey, const MapSettings& settings, GridArea area) {
    Bounds bounds;
    for (const _DataEntry& entry : survey.entries) {
        if (entry.IsPlacedPoint() && (entry.HasWiFi() || entry.HasSpectrum()))
            bounds.Include(entry.x, entry.y);
    }
    const bool withPlan = area == GridArea::DataPointsAndFloorPlan;
    if (withPlan)
        bounds.IncludePlan(survey.props);
    if (!bounds.Rect())
        return std::nullopt;

    GridLayout grid{.unit = settings.unit, .extent = *bounds.Rect()};
    const auto toUnits = [&](int mm) { return ConvertUnits(mm, Unit::Millimetres, grid.unit); };
    const auto unitsBetween = [&](int lowMm, int highMm) {
        const bool fitsAnInt = std::int64_t(highMm) - lowMm <= INT_MAX;
        return (withPlan && fitsAnInt ? toUnits(highMm - lowMm) : toUnits(highMm) - toUnits(lowMm)) + 1;
    };
    grid.originX = toUnits(grid.extent.left);
    grid.originY = toUnits(grid.extent.bottom);
    grid.extentWidth = unitsBetween(grid.extent.left, grid.extent.right);
    grid.extentHeight = unitsBetween(grid.extent.bottom, grid.extent.top);
    for (grid.cellSize = 1;; ++grid.cellSize) {
        grid.cols = (grid.extentWidth - 1) / grid.cellSize + 1;
        grid.rows = (grid.extentHeight - 1) / grid.cellSize + 1;
        if (std::int64_t(grid.cols) * grid.rows <= settings.GetCellBudget())
            return grid;
    }
}

CellMask BuildCoverageMask(const SurveyData& survey, const GridLayout& grid, int content, int radius,
                           const std::set<int>* mergeRuns) {
    CellMask mask(grid.CellCount(), radius <= 0);
    if (radius <= 0)
        return mask;
    const double mmPerUnit = grid.MmPerUnit();
    for (const _DataEntry& entry : survey.entries) {
        if (entry.IsPlacedPoint() && (entry.content & content) && (!mergeRuns || mergeRuns->contains(entry.mergeRun)))
            MarkAround(mask, grid, entry.x / mmPerUnit, entry.y / mmPerUnit, radius);
    }
    return mask;
}

std::set<int> MergeRunsHearing(const SurveyData& survey, const std::set<int>& apIndices) {
    std::set<int> runs;
    for (int run = 0; run < std::ssize(survey.adapterAPs); ++run) {
        if (std::ranges::any_of(apIndices, [&](int ap) { return survey.adapterAPs[run].contains(ap); }))
            runs.insert(run);
    }
    return runs;
}

MapRect CalcSurveyExtent(const SurveyData& survey, MapRect* dataOnly) {
    Bounds bounds;
    for (const _DataEntry& entry : survey.entries) {
        if (entry.IsPlacedPoint())
            bounds.Include(entry.x, entry.y);
    }
    if (dataOnly)
        *dataOnly = bounds.Rect().value_or(MapRect{});
    for (const _RAPEntry& marker : survey.markers)
        bounds.Include(marker.x, marker.y);
    bounds.IncludePlan(survey.props);
    return bounds.Rect().value_or(MapRect{});
}
