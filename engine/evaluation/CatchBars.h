#pragma once

#include "engine/evaluation/CatchGrid.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <vector>

/// A bar for each sphere of a grid, and the lowest bar of the spheres near a box, found from a few numbers however
/// many spheres lie there. Bars start at minus infinity and only rise. The grid must outlive the bars, and number its
/// spheres each differently.
class CatchBars {
public:
    explicit CatchBars(const CatchGrid& grid);

    /// Leaves a bar that is as high already, and spheres that the grid does not hold, alone.
    void Raise(std::size_t index, double bar);

    /// Whether no sphere in the cells has a bar below the value: true where the cells are none, else false for a value
    /// that is not a number.
    bool NoneBelow(const CatchGrid::Cells& cells, double value) const {
        const std::size_t width = cells.endColumn - cells.firstColumn;
        if (cells.firstRow >= cells.endRow || width == 0)
            return true;
        // Two runs of a power of two cells, which may overlap, cover the columns of each row.
        const std::size_t level = std::bit_width(width) - 1;
        const std::size_t secondColumn = cells.endColumn - (std::size_t{1} << level);
        for (std::size_t row = cells.firstRow; row < cells.endRow; ++row) {
            const double* lowest = &m_lowest[(level * m_rows + row) * m_columns];
            if (!(value <= std::min(lowest[cells.firstColumn], lowest[secondColumn])))
                return false;
        }
        return true;
    }

private:
    double& LowestAt(std::size_t level, std::size_t row, std::size_t start) {
        return m_lowest[(level * m_rows + row) * m_columns + start];
    }
    /// The run of the level from the start, from the two runs of the level below that make it up.
    void JoinHalves(std::size_t level, std::size_t row, std::size_t start);

    const CatchGrid* m_grid;
    std::size_t m_rows;
    std::size_t m_columns;
    std::vector<double> m_bars;        ///< By the spheres' numbers.
    std::vector<std::size_t> m_cellOf; ///< By the spheres' numbers; noCell for one that the grid does not hold.
    /// At level l, row r and column c, the lowest bar of the 2^l cells of the row from column c on (fewer at its end).
    std::vector<double> m_lowest;
    static constexpr std::size_t noCell = ~std::size_t{0};
};
