#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CsvLine;
class Ray;
class TestPoint;
class WorkerPool;

/// The segment of a ray's chain that left the source; the ray itself where the chain is broken.
const Ray& FirstSegment(const Ray& ray);
/// The source of the beam that took the ray last; empty without one.
std::string_view SourceName(const Ray& ray);
/// The fields of a per-ray line that describe the first segment, from start_x to start_phase.
void AppendStartFields(CsvLine& line, const Ray& first);

/// For each ray that the test points caught, its first segment and the text of that segment's fields, found once for an
/// export of many test points instead of once for every line. The rays of a run descend from a few thousand first
/// segments through chains of up to some ten segments that lie far apart in memory, so that following a chain for every
/// line cost more than writing it. Valid until the next run, as the caught rays are.
class FirstSegments {
public:
    struct Start {
        const Ray* first = nullptr;
        std::string_view sourceName;
        /// As AppendStartFields writes them.
        std::string fields;
    };

    /// Also fetches the volume of every caught ray, as TestPoint::FetchRayVolumes does, on the pool's threads. Test
    /// points share rays, so each thread looks after the rays of its own share of memory and no ray is written by two;
    /// what a ray stores does not depend on which thread stores it.
    FirstSegments(WorkerPool& pool, const std::vector<TestPoint*>& points);

    /// A ray that one of the test points caught.
    const Start& Of(const Ray& ray) const;
    /// Has where Of looks for the ray on its way into the caches.
    void Prefetch(const Ray& ray) const { m_rays[ShareOf(&ray)].Prefetch(&ray); }

private:
    /// Caught rays, or first segments, with a number each, by open addressing.
    class Table {
    public:
        /// The number filed under the ray, or `absent`.
        std::size_t Find(const Ray* ray) const;
        /// Files the number under the ray unless it has one; true if it is new.
        bool Insert(const Ray* ray, std::size_t number);
        void Prefetch(const Ray* ray) const {
            if (!m_slots.empty())
                __builtin_prefetch(&m_slots[SlotOf(ray)]);
        }
        /// Replaces every number n with `numbers[n]`.
        void Renumber(const std::vector<std::size_t>& numbers) {
            for (auto& [ray, number] : m_slots) {
                if (ray)
                    number = numbers[number];
            }
        }
        static constexpr std::size_t absent = static_cast<std::size_t>(-1);

    private:
        /// Where the search for the ray begins.
        std::size_t SlotOf(const Ray* ray) const;
        void Grow();
        std::vector<std::pair<const Ray*, std::size_t>> m_slots;
        std::size_t m_count = 0;
    };

    std::size_t ShareOf(const Ray* ray) const;

    std::size_t m_shares = 1;
    /// For each share, its caught rays with the number of their first segment in `m_starts`.
    std::vector<Table> m_rays;
    std::vector<Start> m_starts;
};
