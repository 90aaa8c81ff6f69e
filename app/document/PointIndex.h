#pragma once

#include "app/document/Records.h"

#include <unordered_map>

/// Finds the data points near a position. It observes the entries: rebuild it after any is moved or removed.
class PointIndex {
public:
    /// The farthest that `Near` looks.
    static constexpr int kReachMm = 8000;

    struct Neighbour {
        _DataEntry* entry;
        qint64 distanceSquared;
    };

    void Clear() { m_cells.clear(); }
    void Add(_DataEntry& entry);
    /// The points within reach, in no particular order.
    std::vector<Neighbour> Near(int x, int y) const;

private:
    std::unordered_map<qint64, std::vector<_DataEntry*>> m_cells;
};
