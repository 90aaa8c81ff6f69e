#pragma once

#include "engine/base/CacheLineApart.h"
#include "engine/propagation/BeamQUICK.h"

#include <span>

/// A turn walks more rays than the caches hold, in beams of a few that lie all over memory. Called before each beam
/// with the ids of those after it, this has the third next beam on its way, the ray table of the second and the rays
/// of the next. Inline in each loop over beams, for it runs once a beam.
[[gnu::always_inline]] inline void PrefetchBeams(std::span<const int> upcoming) {
    constexpr std::size_t raysAhead = 16;
    if (upcoming.empty())
        return;
    if (upcoming.size() > 2) {
        if (const BeamQUICK* beam = GETBEAM(upcoming[2]))
            PrefetchBytes(beam, sizeof(BeamQUICK));
    }
    if (upcoming.size() > 1) {
        if (const BeamQUICK* beam = GETBEAM(upcoming[1]); beam && beam->GetRaysCount() > 0)
            __builtin_prefetch(&*beam->RaysBeginIt());
    }
    if (const BeamQUICK* beam = GETBEAM(upcoming[0])) {
        const RayTable& rays = *beam->GetRaysp();
        const auto end = rays.begin() + static_cast<std::ptrdiff_t>(std::min(rays.size(), raysAhead));
        for (auto entry = rays.begin(); entry != end; ++entry)
            PrefetchBytes(entry->second, sizeof(Ray));
    }
}

/// PrefetchBeams for a loop that has looked the beams up already, each once as it comes within three of the current
/// one: the next three beams, or null for those that are not there.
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
