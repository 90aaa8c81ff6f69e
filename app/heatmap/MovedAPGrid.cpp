#include "app/heatmap/MovedAPGrid.h"

#include "app/document/SurveyData.h"
#include "app/heatmap/Parallel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kWeakestUsefulValue = 6;
constexpr float kDefaultStepLoss = 5;
constexpr float kExtraStepLoss = 1;
/// A change of more than this between two cells points to a wall, whichever way the signal crossed it.
constexpr int kWallLoss = 2;
/// A signal travels along a step when it meets it at less than 60 degrees.
constexpr double kAlongCosine = 0.5;

/// The measured field of an access point that has a marker.
struct MarkedAP {
    int apIndex;
    QPoint markerMm;
    QPoint nearestNode;
    std::vector<float> values;
};

/// The cosine of the angle at `corner`; 1 when a side has no length.
double CosineAt(QPointF corner, QPointF a, QPointF b) {
    a -= corner;
    b -= corner;
    const double lengths = std::sqrt(QPointF::dotProduct(a, a) * QPointF::dotProduct(b, b));
    return lengths > 0 ? std::clamp(QPointF::dotProduct(a, b) / lengths, -1.0, 1.0) : 1;
}

class FieldEstimator {
public:
    FieldEstimator(const CContourGraph& graph, HeatmapValueKind kind) : m_grid(graph.Grid()) {
        for (const _RAPEntry& marker : graph.Survey().markers) {
            if (marker.apIndex >= 0) {
                const QPointF cell = InCells({marker.x, marker.y});
                m_marked.push_back(
                    {marker.apIndex, {marker.x, marker.y}, {int(cell.x() + 0.5), int(cell.y() + 0.5)}, {}});
            }
        }
        ParallelFor(int(m_marked.size()),
                    [&](int i) { m_marked[i].values = graph.BuildGrid(kind, {m_marked[i].apIndex}); });
    }

    std::vector<float> EstimateMovedAPField(const _MovedRefAP& moved) const {
        const MarkedAP& own = *std::ranges::find(m_marked, moved.apIndex, &MarkedAP::apIndex);
        const QPoint oldCell = CellHolding(own.markerMm);
        const QPoint newCell = CellHolding({moved.x, moved.y});
        std::vector<float> field(m_grid.CellCount());

        // Each corner of the new cell starts with the value of the same corner of the old one, and grows a quadrant.
        for (QPoint corner : {QPoint(0, 0), QPoint(1, 0), QPoint(1, 1), QPoint(0, 1)}) {
            const QPoint base = newCell + corner;
            const QPoint outward = corner * 2 - QPoint(1, 1);
            for (int y = base.y(); y >= 0 && y < m_grid.rows; y += outward.y()) {
                for (int x = base.x(); x >= 0 && x < m_grid.cols; x += outward.x()) {
                    const QPoint cell(x, y);
                    field[Index(cell)] =
                        cell == base ? own.values[Index(Clamped(oldCell + corner))] : Grow(field, base, outward, cell);
                }
            }
        }
        return field;
    }

private:
    int Index(QPoint cell) const { return cell.y() * m_grid.cols + cell.x(); }

    QPoint Clamped(QPoint cell) const {
        return {std::clamp(cell.x(), 0, m_grid.cols - 1), std::clamp(cell.y(), 0, m_grid.rows - 1)};
    }

    QPointF InCells(QPoint positionMm) const {
        const auto along = [&](int mm, int originMm) {
            const int units = ConvertUnits(mm, Unit::Millimetres, m_grid.unit);
            return (units - originMm / m_grid.MmPerUnit()) / m_grid.cellSize;
        };
        return {along(positionMm.x(), m_grid.extent.left), along(positionMm.y(), m_grid.extent.bottom)};
    }

    QPoint CellHolding(QPoint positionMm) const {
        const QPointF cell = InCells(positionMm);
        return Clamped({int(cell.x()), int(cell.y())});
    }

    /// What the step from `source` to `cell` loses; none when no measured signal travels along it.
    std::optional<float> StepLoss(QPoint source, QPoint cell) const {
        int count = 0;
        int sum = 0;
        bool anyAlong = false;
        for (const MarkedAP& ap : m_marked) {
            const float atCell = ap.values[Index(cell)];
            const float atSource = ap.values[Index(source)];
            if (std::max(atCell, atSource) <= kWeakestUsefulValue)
                continue;
            const QPointF toCell = cell - ap.nearestNode;
            const QPointF toSource = source - ap.nearestNode;
            const bool leadsAway = QPointF::dotProduct(toCell, toCell) > QPointF::dotProduct(toSource, toSource);
            const int loss = int(atCell - atSource + 0.5f) * (leadsAway ? -1 : 1);
            const bool along = CosineAt(cell, ap.nearestNode, source) > kAlongCosine ||
                               CosineAt(source, ap.nearestNode, cell) > kAlongCosine;
            if (along || std::abs(loss) > kWallLoss) {
                ++count;
                sum += loss;
                anyAlong |= along;
            }
        }
        if (!anyAlong)
            return std::nullopt;
        return std::trunc(float(sum) / float(count) + 0.5f);
    }

    /// The value of a cell from its one or two neighbours nearer to the quadrant's base.
    float Grow(const std::vector<float>& field, QPoint base, QPoint outward, QPoint cell) const {
        const int dx = std::abs(cell.x() - base.x());
        const int dy = std::abs(cell.y() - base.y());
        const QPoint first = cell - QPoint(dx >= dy ? outward.x() : 0, dy >= dx ? outward.y() : 0);
        const std::optional<float> firstLoss = StepLoss(first, cell);
        float value = field[Index(first)] - firstLoss.value_or(kDefaultStepLoss);

        if (dx != 0 && dy != 0 && dx != dy) {
            const QPoint second = cell - outward;
            const std::optional<float> secondLoss = StepLoss(second, cell);
            const float viaSecond = field[Index(second)] - secondLoss.value_or(kDefaultStepLoss);
            if (firstLoss.has_value() == secondLoss.has_value()) {
                const double firstWeight = std::acos(CosineAt(cell, base, first));
                const double secondWeight = std::acos(CosineAt(cell, base, second));
                value = float((firstWeight * value + secondWeight * viaSecond) / (firstWeight + secondWeight));
            } else if (secondLoss) {
                value = viaSecond;
            }
        }
        return std::max(value - kExtraStepLoss, kNotHeardValue);
    }

    const GridLayout& m_grid;
    std::vector<MarkedAP> m_marked;
};

} // namespace

std::vector<float> BuildMovedAPGrid(const CContourGraph& graph, HeatmapValueKind kind, const std::set<int>& apIndices,
                                    const std::vector<_MovedRefAP>& movedAPs) {
    std::set<int> unmoved = apIndices;
    std::vector<_MovedRefAP> moves;
    for (const _MovedRefAP& moved : movedAPs) {
        if (apIndices.contains(moved.apIndex) && graph.Survey().markers.FindByAP(moved.apIndex)) {
            unmoved.erase(moved.apIndex);
            moves.push_back(moved);
        }
    }
    std::vector<float> values = graph.BuildGrid(kind, unmoved);
    if (moves.empty())
        return values;

    const FieldEstimator estimator(graph, kind);
    for (const _MovedRefAP& moved : moves)
        std::ranges::transform(values, estimator.EstimateMovedAPField(moved), values.begin(), std::ranges::max);
    return values;
}
