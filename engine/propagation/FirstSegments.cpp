#include "engine/propagation/FirstSegments.h"

#include "engine/base/WorkerPool.h"
#include "engine/propagation/BeamQUICK.h"
#include "engine/propagation/CsvLine.h"
#include "engine/propagation/TestPoint.h"

#include <cstdint>

namespace {

/// Spreads the bits of an address over the high half of the word.
std::uint64_t Mixed(const Ray* ray, int droppedBits) {
    return (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(ray)) >> droppedBits) * 0x9e3779b97f4a7c15;
}

} // namespace

const Ray& FirstSegment(const Ray& ray) {
    const Ray* first = ray.getOriginalRay();
    return first ? *first : ray;
}

std::string_view SourceName(const Ray& ray) {
    const BeamQUICK* beam = GETBEAM(ray.beamId);
    return beam ? std::string_view(beam->sourceName) : std::string_view();
}

void AppendStartFields(CsvLine& line, const Ray& first) {
    line << first.origin.Quick() << first.direction.Quick() << first.AzimuthDegrees() << first.ElevationRadians();
    line << csvStartTime << first.GetPower() << first.startPhase;
}

std::size_t FirstSegments::Table::SlotOf(const Ray* ray) const {
    return static_cast<std::size_t>(Mixed(ray, 4) >> 32) & (m_slots.size() - 1);
}

std::size_t FirstSegments::Table::Find(const Ray* ray) const {
    if (m_slots.empty())
        return absent;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = SlotOf(ray);; slot = (slot + 1) & mask) {
        if (m_slots[slot].first == ray)
            return m_slots[slot].second;
        if (!m_slots[slot].first)
            return absent;
    }
}

bool FirstSegments::Table::Insert(const Ray* ray, std::size_t number) {
    // At most half full, so that a search ends soon at an empty slot.
    if (2 * (m_count + 1) > m_slots.size())
        Grow();
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = SlotOf(ray);; slot = (slot + 1) & mask) {
        if (m_slots[slot].first == ray)
            return false;
        if (!m_slots[slot].first) {
            m_slots[slot] = {ray, number};
            ++m_count;
            return true;
        }
    }
}

void FirstSegments::Table::Grow() {
    constexpr std::size_t firstSize = 1024;
    std::vector<std::pair<const Ray*, std::size_t>> slots(m_slots.empty() ? firstSize : 2 * m_slots.size());
    std::swap(slots, m_slots);
    m_count = 0;
    for (const auto& [ray, number] : slots) {
        if (ray)
            Insert(ray, number);
    }
}

std::size_t FirstSegments::ShareOf(const Ray* ray) const {
    // Rays in the same few kilobytes go to one share, so that no two threads write beside each other.
    constexpr int blockBits = 12;
    return static_cast<std::size_t>(((Mixed(ray, blockBits) >> 32) * m_shares) >> 32);
}

FirstSegments::FirstSegments(WorkerPool& pool, const std::vector<TestPoint*>& points)
    : m_shares(static_cast<std::size_t>(pool.Size())), m_rays(m_shares) {
    // Each share fetches its rays and finds their first segments, which it numbers among its own.
    std::vector<std::vector<const Ray*>> firstsOfShare(m_shares);
    pool.ForShares(m_shares, m_shares, [&](std::size_t, std::size_t, std::size_t share) {
        Table& rays = m_rays[share];
        Table firsts;
        for (const TestPoint* point : points) {
            for (Ray* ray : point->GetCaughtRays()) {
                if (ShareOf(ray) != share || rays.Find(ray) != Table::absent)
                    continue;
                ray->checkVolume();
                const Ray* first = &FirstSegment(*ray);
                std::size_t number = firsts.Find(first);
                if (number == Table::absent) {
                    number = firstsOfShare[share].size();
                    firsts.Insert(first, number);
                    firstsOfShare[share].push_back(first);
                }
                rays.Insert(ray, number);
            }
        }
    });
    // Then the first segments of all shares are numbered together, and each share's numbers turned into those.
    Table firsts;
    std::vector<std::vector<std::size_t>> renumbered(m_shares);
    for (std::size_t share = 0; share < m_shares; ++share) {
        for (const Ray* first : firstsOfShare[share]) {
            std::size_t number = firsts.Find(first);
            if (number == Table::absent) {
                number = m_starts.size();
                firsts.Insert(first, number);
                m_starts.push_back({first, {}, {}});
            }
            renumbered[share].push_back(number);
        }
    }
    pool.ForShares(m_shares, m_shares, [&](std::size_t, std::size_t, std::size_t share) {
        for (std::size_t start = WorkerPool::ShareStart(m_starts.size(), share, m_shares);
             start < WorkerPool::ShareStart(m_starts.size(), share + 1, m_shares); ++start) {
            Start& entry = m_starts[start];
            entry.sourceName = SourceName(*entry.first);
            CsvLine line(entry.fields);
            AppendStartFields(line, *entry.first);
            line.End("");
        }
        m_rays[share].Renumber(renumbered[share]);
    });
}

const FirstSegments::Start& FirstSegments::Of(const Ray& ray) const {
    return m_starts[m_rays[ShareOf(&ray)].Find(&ray)];
}
