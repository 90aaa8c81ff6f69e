#pragma once

#include <array>
#include <initializer_list>
#include <utility>

/// A constant table of the keys 0 to `lastKey`, filled by the compiler. A key without a row reads as `Row{}`.
template <class Row, int lastKey>
class KeyTable {
public:
    constexpr KeyTable(std::initializer_list<std::pair<int, Row>> rows) {
        for (const auto& [key, row] : rows)
            m_rows.at(key) = row;
    }

    constexpr Row Find(int key) const { return key >= 0 && key <= lastKey ? m_rows[key] : Row{}; }

private:
    std::array<Row, lastKey + 1> m_rows{};
};
