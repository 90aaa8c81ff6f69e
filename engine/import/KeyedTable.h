#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

/// A table of values by int key, walked in key order, held in one sorted vector. The readers enter keys in rising
/// order, which appends; any other key is inserted in its place.
template <class T>
class KeyedTable {
public:
    using Entry = std::pair<int, T>;

    /// The value under the key, made with its default when there is none.
    T& operator[](int key) {
        if (entries.empty() || entries.back().first < key)
            return entries.emplace_back(key, T{}).second;
        const auto found = LowerBound(key);
        if (found != entries.end() && found->first == key)
            return found->second;
        return entries.emplace(found, key, T{})->second;
    }

    /// Null when there is none.
    const T* find(int key) const {
        const auto found =
            std::ranges::lower_bound(entries, key, std::ranges::less{}, [](const Entry& entry) { return entry.first; });
        return found != entries.end() && found->first == key ? &found->second : nullptr;
    }
    T* find(int key) { return const_cast<T*>(std::as_const(*this).find(key)); }

    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    void clear() { entries = {}; }
    void reserve(std::size_t count) { entries.reserve(count); }
    /// The largest key; the table must not be empty.
    int lastKey() const { return entries.back().first; }

    const Entry& at(std::size_t position) const { return entries[position]; }
    auto begin() { return entries.begin(); }
    auto end() { return entries.end(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

private:
    auto LowerBound(int key) {
        return std::ranges::lower_bound(entries, key, std::ranges::less{},
                                        [](const Entry& entry) { return entry.first; });
    }

    std::vector<Entry> entries;
};
