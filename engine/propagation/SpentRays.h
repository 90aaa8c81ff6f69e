#pragma once

#include "engine/propagation/Ray.h"

#include <functional>
#include <utility>

/// The rays that continue a segment at its trace limit are spent: they are never traced, and keep the length they were
/// made with. They are half of all the rays of a run, and tell only on a test point within that length of their origin.
/// A calculation that wants nothing but the test points' powers has them made only there.
class SpentRays {
public:
    using WantedAt = std::function<bool(const VectorQUICK& origin)>;

    /// Holds for the calling thread until the end of the scope. An empty function wants them everywhere.
    explicit SpentRays(WantedAt wantedAt) : m_wantedAt(std::move(wantedAt)), m_outer(std::exchange(current, this)) {}
    ~SpentRays() { current = m_outer; }
    SpentRays(const SpentRays&) = delete;
    SpentRays& operator=(const SpentRays&) = delete;

    /// Whether whatever would continue this traced segment is spent, and nobody wants it.
    static bool UnwantedAfter(const Ray& ray) {
        return ray.traceLimit != Ray::noLimit && ray.traceCount >= ray.traceLimit && current && current->m_wantedAt &&
               !current->m_wantedAt(ray.end);
    }

private:
    static inline thread_local const SpentRays* current = nullptr;

    WantedAt m_wantedAt;
    const SpentRays* m_outer;
};
