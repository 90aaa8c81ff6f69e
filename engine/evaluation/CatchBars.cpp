#include "engine/evaluation/CatchBars.h"

#include <cmath>

inline void CatchBars::JoinHalves(std::size_t level, std::size_t row, std::size_t start) {
    const std::size_t half = std::size_t{1} << (level - 1);
    const double first = LowestAt(level - 1, row, start);
    LowestAt(level, row, start) =
        start + half < m_columns ? std::min(first, LowestAt(level - 1, row, start + half)) : first;
}

CatchBars::CatchBars(const CatchGrid& grid) : m_grid(&grid), m_rows(grid.RowCount()), m_columns(grid.ColumnCount()) {
    const std::size_t cellCount = m_rows * m_columns;
    const std::size_t levels = std::bit_width(m_columns);
    m_lowest.resize(levels * cellCount);
    for (std::size_t cell = 0; cell < cellCount; ++cell) {
        for (const CatchSphere& sphere : grid.InCell(cell)) {
            if (sphere.index >= m_cellOf.size())
                m_cellOf.resize(sphere.index + 1, noCell);
            m_cellOf[sphere.index] = cell;
        }
        // A cell without spheres bars nothing.
        m_lowest[cell] = grid.InCell(cell).empty() ? HUGE_VAL : -HUGE_VAL;
    }
    m_bars.assign(m_cellOf.size(), -HUGE_VAL);
    for (std::size_t level = 1; level < levels; ++level) {
        for (std::size_t row = 0; row < m_rows; ++row) {
            for (std::size_t start = 0; start < m_columns; ++start)
                JoinHalves(level, row, start);
        }
    }
}

void CatchBars::Raise(std::size_t index, double bar) {
    if (index >= m_cellOf.size() || m_cellOf[index] == noCell || !(bar > m_bars[index]))
        return;
    m_bars[index] = bar;
    const std::size_t cell = m_cellOf[index];
    double lowest = HUGE_VAL;
    for (const CatchSphere& sphere : m_grid->InCell(cell))
        lowest = std::min(lowest, m_bars[sphere.index]);

    const std::size_t row = cell / m_columns;
    const std::size_t column = cell % m_columns;
    LowestAt(0, row, column) = lowest;
    for (std::size_t level = 1; (std::size_t{1} << level) <= m_columns; ++level) {
        // The runs of this level that hold the column.
        const std::size_t length = std::size_t{1} << level;
        for (std::size_t start = column + 1 >= length ? column + 1 - length : 0; start <= column; ++start)
            JoinHalves(level, row, start);
    }
}
