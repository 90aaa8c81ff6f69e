#pragma once

#include "engine/base/CacheLineApart.h"
#include "engine/propagation/BeamQUICK.h"

#include <span>

/// A turn walks more rays than the caches hold, in beams of a few that lie all over memory. Called before each beam
/// with the next three beams, or null for those that are not there, this has the third on its way, the ray table of
/// the second and the rays of the next. Inline in each loop over beams, for it runs once a beam.
[[gnu::always_inline]] inline void PrefetchBeams(const BeamQUICK* next, const BeamQUICK* second,
                                                 const BeamQUICK* third) {
    constexpr std::size_t raysAhead = 16;
    if (third)
        PrefetchBytes(third, sizeof(BeamQUICK));
    if (second && second->GetRaysCount() > 0)
        __builtin_prefetch(&*second->RaysBeginIt());
    if (next) {
        const RayTable& rays = *next->GetRaysp();
        const auto end = rays.begin() + static_cast<std::ptrdiff_t>(std::min(rays.size(), raysAhead));
        for (auto entry = rays.begin(); entry != end; ++entry)
            PrefetchBytes(entry->second, sizeof(Ray));
    }
}

/// The same for a loop over the ids of the beams after the current one.
[[gnu::always_inline]] inline void PrefetchBeams(std::span<const int> upcoming) {
    const auto beamAt = [&](std::size_t place) { return place < upcoming.size() ? GETBEAM(upcoming[place]) : nullptr; };
    PrefetchBeams(beamAt(0), beamAt(1), beamAt(2));
}
