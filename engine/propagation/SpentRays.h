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
    static bool UnwantedAfter(const Ray& ray) { return UnwantedAfter(ray, current); }
    /// The same as the scope of another thread tells, which may ask from several threads at once.
    static bool UnwantedAfter(const Ray& ray, const SpentRays* scope) {
        return ray.traceLimit != Ray::noLimit && ray.traceCount >= ray.traceLimit && scope && scope->m_wantedAt &&
               !scope->m_wantedAt(ray.End().Quick());
    }
    /// The scope of the calling thread; null outside any.
    static const SpentRays* Current() { return current; }

private:
    static inline thread_local const SpentRays* current = nullptr;

    WantedAt m_wantedAt;
    const SpentRays* m_outer;
};
