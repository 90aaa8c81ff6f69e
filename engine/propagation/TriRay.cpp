#include "engine/propagation/TriRay.h"

#include <algorithm>

struct TriRayList::Shared {
    std::vector<TriRay> items;
    /// Ray id and position in `items`, sorted; made on first use.
    std::vector<std::pair<int, int>> corners;
};

TriRayList::TriRayList(std::vector<TriRay> triRays) : m_shared(std::make_shared<Shared>()) {
    m_shared->items = std::move(triRays);
}

const std::vector<TriRay>& TriRayList::Items() const {
    static const std::vector<TriRay> none;
    return m_shared ? m_shared->items : none;
}

std::vector<TriRay>& TriRayList::Edit() {
    if (m_shared.use_count() != 1)
        *this = TriRayList(Items());
    return m_shared->items;
}

std::vector<const TriRay*> TriRayList::WithCorner(int rayId) const {
    std::vector<const TriRay*> found;
    if (empty())
        return found;

    auto& [items, corners] = *m_shared;
    if (corners.empty()) {
        for (int position = 0; position < static_cast<int>(items.size()); ++position) {
            for (const int corner : items[position].rayIds)
                corners.emplace_back(corner, position);
        }
        std::ranges::sort(corners);
        corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    }
    for (const auto& [corner, position] : std::ranges::equal_range(corners, rayId, {}, &std::pair<int, int>::first))
        found.push_back(&items[position]);
    return found;
}
