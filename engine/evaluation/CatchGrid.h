#pragma once

#include "engine/propagation/TestPoint.h"

#include <algorithm>
#include <functional>
#include <span>
#include <type_traits>
#include <vector>

/// The ball about a test point within which it catches rays.
struct CatchSphere {
    bool Catches(const VectorQUICK& origin, const VectorQUICK& direction, double length,
                 double* squaredDistance = nullptr) const {
        // Most candidates pass too far from the centre seen from above. The vertical part of the offset from the line,
        // computed as the whole test computes it, is no larger than the whole even after rounding: so it turns those
        // away first, and never a sphere that the whole test would take.
        const double offLineZ = direction.x * (y - origin.y) - direction.y * (x - origin.x);
        if (!(offLineZ * offLineZ < radius * radius))
            return false;
        return TestPoint::Catches(origin, direction, length, {x, y, z}, radius, squaredDistance);
    }

    double x = 0;
    double y = 0;
    double z = 0;
    double radius = 0;
    std::size_t index = 0; ///< The caller's own number for the sphere.
};

/// Sorts spheres into a uniform grid over x and y, so that a ray is tested only against those along its way. Once built
/// it may be read by many threads.
class CatchGrid {
public:
    /// Spheres that can catch nothing, having no radius or no finite place, are left out.
    explicit CatchGrid(std::vector<CatchSphere> spheres);

    /// One sphere for each test point, numbered by its place in the list.
    static CatchGrid Of(const std::vector<TestPoint*>& points, const std::function<double(TestPoint&)>& radiusOf);

    /// Whether the point lies within any sphere.
    bool Covers(const Vec3& point) const;

    /// Calls `caught(sphere)` once for each sphere that catches the ray, or `caught(sphere, squared distance from the
    /// origin to the centre)` where the callee takes that.
    template <class Caught>
    void ForEachCatch(const VectorQUICK& origin, const VectorQUICK& direction, double length, Caught caught) const {
        // The stretch of the ray on which it can come nearest to a centre that catches it.
        // The y step is divided by once for all the rows. The clipped stretches may then differ from those of
        // dividing by the last bit, far less than the margin of rounding in the reach.
        // Each row clips the stretch to its own y and takes only the columns that its part crosses, so across x and y
        // the stretch is only asked whether it meets the grid at all: clipping it there as well cost more than it
        // spared the rows. Where it is not a number it meets nothing, and no sphere could have caught the ray either.
        Interval along = {0, length + m_reach};
        const double perY = 1 / direction.y;
        if (m_spheres.empty() || !along.Clip(origin.z, direction.z, 1 / direction.z, m_zBounds) ||
            !along.Swept(origin.y, direction.y, 0).Overlaps(m_yBounds) ||
            !along.Swept(origin.x, direction.x, 0).Overlaps(m_xBounds))
            return;

        const Interval ys = along.Swept(origin.y, direction.y, m_reach);
        // Rows counted unsigned, as they index the lists, spare converting them at every row.
        const auto lastRow = static_cast<std::size_t>(m_rows.CellOf(ys.high));
        for (auto row = static_cast<std::size_t>(m_rows.CellOf(ys.low)); row <= lastRow; ++row) {
            Interval nearRow = along;
            if (!nearRow.Clip(origin.y, direction.y, perY, m_rowBounds[row]))
                continue;
            for (const CatchSphere& sphere : InRow(row, nearRow.Swept(origin.x, direction.x, m_reach))) {
                if constexpr (std::is_invocable_v<Caught&, const CatchSphere&, double>) {
                    double squaredDistance = 0;
                    if (sphere.Catches(origin, direction, length, &squaredDistance))
                        caught(sphere, squaredDistance);
                } else if (sphere.Catches(origin, direction, length)) {
                    caught(sphere);
                }
            }
        }
    }

    /// Cells hold the spheres by where their centres lie, in rows along y and columns along x; row r, column c is
    /// cell r x ColumnCount() + c. None while there are no spheres.
    std::size_t RowCount() const { return m_spheres.empty() ? 0 : static_cast<std::size_t>(m_rows.count); }
    std::size_t ColumnCount() const { return m_spheres.empty() ? 0 : static_cast<std::size_t>(m_columns.count); }
    std::span<const CatchSphere> InCell(std::size_t cell) const {
        return {m_spheres.data() + m_cellStarts[cell], m_cellStarts[cell + 1] - m_cellStarts[cell]};
    }

    /// Rows and columns from the first to before the end.
    struct Cells {
        std::size_t firstRow = 0;
        std::size_t endRow = 0;
        std::size_t firstColumn = 0;
        std::size_t endColumn = 0;
    };
    /// The cells that hold every sphere whose centre lies less than its radius beyond these bounds along x and along
    /// y, as BeamQUICK::containsPoint asks of a box. None where a bound is not a number, for no centre lies there.
    Cells CellsNear(double xLow, double xHigh, double yLow, double yHigh) const {
        xLow -= m_reach;
        xHigh += m_reach;
        yLow -= m_reach;
        yHigh += m_reach;
        if (m_spheres.empty() || !(xLow <= xHigh) || !(yLow <= yHigh))
            return {};
        // A cell number never falls as the value grows, and the spheres were placed by the same numbers.
        return {static_cast<std::size_t>(m_rows.CellOf(yLow)), static_cast<std::size_t>(m_rows.CellOf(yHigh)) + 1,
                static_cast<std::size_t>(m_columns.CellOf(xLow)),
                static_cast<std::size_t>(m_columns.CellOf(xHigh)) + 1};
    }

private:
    struct Interval {
        /// Keeps the t for which start + t x step lies within the bounds; false when none is left. `perStep` is
        /// 1 / step.
        bool Clip(double start, double step, double perStep, const Interval& bounds) {
            if (step == 0)
                return start >= bounds.low && start <= bounds.high;
            const double atLow = (bounds.low - start) * perStep;
            const double atHigh = (bounds.high - start) * perStep;
            low = std::max(low, step > 0 ? atLow : atHigh);
            high = std::min(high, step > 0 ? atHigh : atLow);
            return low <= high;
        }

        /// The values that start + t x step takes, widened by the margin.
        Interval Swept(double start, double step, double margin) const {
            const double first = start + low * step;
            const double last = start + high * step;
            return {std::min(first, last) - margin, std::max(first, last) + margin};
        }

        /// False where a bound is not a number.
        bool Overlaps(const Interval& other) const { return low <= other.high && other.low <= high; }

        void Include(double value, double margin) {
            low = std::min(low, value - margin);
            high = std::max(high, value + margin);
        }

        double low = HUGE_VAL;
        double high = -HUGE_VAL;
    };

    struct Axis {
        /// Values beyond the grid, and NaN, fall into an outermost cell.
        int CellOf(double value) const {
            const double cell = (value - start) * cellsPerMetre;
            return cell > 0 ? static_cast<int>(std::min(cell, lastCell)) : 0;
        }

        double start = 0;
        double cellsPerMetre = 0;
        int count = 1;
        double lastCell = 0; ///< count - 1, converted once.
    };

    /// The spheres of the cells that these x touch. The cells of a row lie one after the other.
    std::span<const CatchSphere> InRow(std::size_t row, const Interval& xs) const {
        const std::size_t* starts = &m_cellStarts[row * m_columns.count];
        const std::size_t first = starts[m_columns.CellOf(xs.low)];
        const std::size_t end = std::max(first, starts[m_columns.CellOf(xs.high) + 1]);
        return {m_spheres.data() + first, end - first};
    }
    void ChooseCells();
    std::size_t CellOf(const CatchSphere& sphere) const;

    std::vector<CatchSphere> m_spheres; ///< By row, then by column.
    double m_reach = 0;                 ///< The largest radius, and a little against rounding.
    Interval m_xBounds;                 ///< All bounds are those of the centres, widened by m_reach.
    Interval m_yBounds;
    Interval m_zBounds;
    std::vector<Interval> m_rowBounds;
    Axis m_columns;
    Axis m_rows;
    std::vector<std::size_t> m_cellStarts;
};
