#pragma once

#include "engine/propagation/BeamMemory.h"
#include "engine/propagation/Ray.h"

#include <utility>
#include <vector>

/// A beam's rays in the order of their arrival.
using RayList = std::vector<Ray*, BeamAllocator<Ray*>>;

/// The rays of a beam by their key, in ascending order: `for (const auto& [key, ray] : table)`. Keys nearly always
/// arrive in that order, so this is a sorted vector rather than a tree with a node for each ray.
class RayTable {
public:
    using Entry = std::pair<int, Ray*>;
    using Entries = std::vector<Entry, BeamAllocator<Entry>>;
    using const_iterator = Entries::const_iterator;

    /// Files the ray under its beamRayId. When that is taken, the ray gets the largest key plus one. Inline wherever
    /// rays join beams, which every ray does at each step.
    [[gnu::always_inline]] void Add(Ray* ray) {
        if (m_entries.empty() || ray->beamRayId > m_entries.back().first)
            m_entries.emplace_back(ray->beamRayId, ray);
        else
            AddOutOfOrder(ray);
    }
    Ray* Find(int key) const;
    /// Where the key is, or would go.
    std::size_t PositionOf(int key) const { return LowerBound(key) - begin(); }
    void Remove(int key);
    void clear() { m_entries.clear(); }
    void reserve(std::size_t count) { m_entries.reserve(count); }

    const Entry& operator[](std::size_t position) const { return m_entries[position]; }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }

private:
    void AddOutOfOrder(Ray* ray);
    const_iterator LowerBound(int key) const;

    Entries m_entries;
};
