#include "app/document/PointIndex.h"

#include <cmath>

namespace {

int CellOf(int coordinate) {
    return static_cast<int>(std::floor(static_cast<double>(coordinate) / PointIndex::kReachMm));
}

qint64 Key(int column, int row) {
    return column * (qint64{1} << 32) + row;
}

} // namespace

void PointIndex::Add(_DataEntry& entry) {
    m_cells[Key(CellOf(entry.x), CellOf(entry.y))].push_back(&entry);
}

std::vector<PointIndex::Neighbour> PointIndex::Near(int x, int y) const {
    std::vector<Neighbour> found;
    for (int column = CellOf(x) - 1; column <= CellOf(x) + 1; ++column) {
        for (int row = CellOf(y) - 1; row <= CellOf(y) + 1; ++row) {
            const auto cell = m_cells.find(Key(column, row));
            if (cell == m_cells.end())
                continue;
            for (_DataEntry* entry : cell->second) {
                const qint64 dx = qint64{entry->x} - x, dy = qint64{entry->y} - y;
                if (const qint64 squared = dx * dx + dy * dy; squared <= qint64{kReachMm} * kReachMm)
                    found.push_back({entry, squared});
            }
        }
    }
    return found;
}
