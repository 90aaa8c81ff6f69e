#pragma once

#include <cstddef>
#include <new>

/// What `new Ray` throws once the rays and beams of the process fill their share of memory. Every reflection can
/// double the rays, so a generous trace limit would otherwise run until the system starts ending programs.
struct TooManyRays : std::bad_alloc {
    const char* what() const noexcept override {
        return "its rays do not fit in memory; lower traceLimit or widen rayGap";
    }
};

/// Returns the limit that held before. At first it is a quarter of the machine's memory, and 4 GiB at most.
std::size_t SetRayMemoryLimit(std::size_t bytes);
