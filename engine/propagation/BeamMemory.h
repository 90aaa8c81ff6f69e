#pragma once

#include <cstddef>
#include <new>

/// Memory for beams and their ray lists, and for nothing else. A run makes some hundred thousand beams of a few rays
/// each and drops them all at its end; the general heap spent more on sorting and merging those small blocks than the
/// tracer spent on a segment, and handed them out all over memory.
///
/// Blocks are cut one after the other from large pieces, so that what a run makes together lies together. A block
/// given back serves the next request of its size. Once every block is back, which happens when the last beam of a
/// run is deleted, cutting starts again at the first piece: the pieces stay for the next run, already in memory.
///
/// Like the table of beams, this belongs to one thread at a time. Blocks above `largest` bytes come from the heap.
namespace BeamMemory {

constexpr std::size_t largest = 4096;
#ifdef __SANITIZE_ADDRESS__
/// The sanitizer can only watch blocks that the heap hands out one by one.
constexpr bool pooled = false;
#else
constexpr bool pooled = true;
#endif

void* Take(std::size_t bytes);
void Give(void* block, std::size_t bytes) noexcept;
/// Blocks that have been taken and not given back.
std::size_t LiveCount();

} // namespace BeamMemory

/// For the containers of a beam: `std::vector<Ray*, BeamAllocator<Ray*>>`.
template <typename T>
struct BeamAllocator {
    using value_type = T;

    BeamAllocator() = default;
    template <typename U>
    BeamAllocator(const BeamAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        if (count > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(BeamMemory::Take(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept { BeamMemory::Give(block, count * sizeof(T)); }

    template <typename U>
    bool operator==(const BeamAllocator<U>&) const noexcept {
        return true;
    }
};
