#pragma once

#include "engine/base/BlockAllocator.h"

#include <array>
#include <bit>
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

inline void* Take(std::size_t bytes);
inline void Give(void* block, std::size_t bytes) noexcept;
/// Blocks that have been taken and not given back.
std::size_t LiveCount();

namespace detail {

/// Sizes go up in steps of the alignment up to `fineLimit`, which fits a beam and the lists of a few rays closely,
/// and then in powers of two, which is how lists grow.
constexpr std::size_t step = alignof(std::max_align_t);
constexpr std::size_t fineLimit = 512;
constexpr std::size_t fineCount = fineLimit / step;
constexpr std::size_t coarseCount = std::countr_zero(largest) - std::countr_zero(fineLimit);

constexpr std::size_t SizeClass(std::size_t bytes) {
    if (bytes <= fineLimit)
        return (bytes + step - 1) / step - (bytes > 0 ? 1 : 0);
    return fineCount - 1 + static_cast<std::size_t>(std::bit_width(bytes - 1) - std::countr_zero(fineLimit));
}

constexpr std::size_t ClassBytes(std::size_t sizeClass) {
    return sizeClass < fineCount ? (sizeClass + 1) * step : fineLimit << (sizeClass + 1 - fineCount);
}

struct FreeBlock {
    FreeBlock* next;
};

/// What taking and giving back a block reads and writes; the pieces themselves are kept in BeamMemory.cpp. A run
/// takes a block for every beam and for each of its two lists, so these paths are inline.
struct Stock {
    std::byte* next = nullptr;
    std::size_t left = 0; ///< Bytes after `next` in the current piece.
    std::array<FreeBlock*, fineCount + coarseCount> free{};
    std::size_t live = 0;
};

/// Set up before any code runs and never destroyed, so that it outlives objects of static lifetime, and read without
/// the check that a local static needs on every call.
inline constinit Stock theStock{};

inline Stock& TheStock() {
    return theStock;
}

/// Cuts the block from a new piece.
void* TakeFromNextPiece(std::size_t bytes);
/// Once every block is back, cutting starts again at the first piece.
void StartOver() noexcept;

} // namespace detail

inline void* Take(std::size_t bytes) {
    if (!pooled || bytes > largest)
        return ::operator new(bytes);
    detail::Stock& stock = detail::TheStock();
    const std::size_t sizeClass = detail::SizeClass(bytes);
    if (detail::FreeBlock* block = stock.free[sizeClass]) {
        ++stock.live;
        stock.free[sizeClass] = block->next;
        return block;
    }
    const std::size_t blockBytes = detail::ClassBytes(sizeClass);
    if (stock.left < blockBytes)
        return detail::TakeFromNextPiece(bytes);
    ++stock.live;
    void* block = stock.next;
    stock.next += blockBytes;
    stock.left -= blockBytes;
    return block;
}

inline void Give(void* block, std::size_t bytes) noexcept {
    if (!block)
        return;
    if (!pooled || bytes > largest) {
        ::operator delete(block);
        return;
    }
    detail::Stock& stock = detail::TheStock();
    if (--stock.live == 0) {
        detail::StartOver();
        return;
    }
    const std::size_t sizeClass = detail::SizeClass(bytes);
    stock.free[sizeClass] = new (block) detail::FreeBlock{stock.free[sizeClass]};
}

} // namespace BeamMemory

/// For the containers of a beam: `std::vector<Ray*, BeamAllocator<Ray*>>`.
template <typename T>
using BeamAllocator = BlockAllocator<T, &BeamMemory::Take, &BeamMemory::Give>;
