#include "engine/propagation/RayTable.h"

#include <algorithm>

RayTable::const_iterator RayTable::LowerBound(int key) const {
    // The keys of a beam that has just left its source are their own positions.
    if (static_cast<std::size_t>(key) < size() && m_entries[key].first == key)
        return begin() + key;
    return std::ranges::lower_bound(m_entries, key, {}, &Entry::first);
}

void RayTable::AddOutOfOrder(Ray* ray) {
    auto place = LowerBound(ray->beamRayId);
    if (place->first == ray->beamRayId) {
        ray->beamRayId = m_entries.back().first + 1;
        place = end();
    }
    m_entries.emplace(place, ray->beamRayId, ray);
}

Ray* RayTable::Find(int key) const {
    const auto place = LowerBound(key);
    return place != end() && place->first == key ? place->second : nullptr;
}

void RayTable::Remove(int key) {
    const auto place = LowerBound(key);
    if (place != end() && place->first == key)
        m_entries.erase(place);
}
