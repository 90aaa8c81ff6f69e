#pragma once

#include "engine/base/BlockAllocator.h"

#include <cstddef>
#include <vector>

/// Room for the small pieces of a scene, which are made by the thousand one after another as a system is read and all
/// destroyed together: blocks of each multiple of the heap's alignment, handed out and taken back under the cheapest
/// lock on any thread, for a small part of what the heap takes. A block given back serves the next piece of its size.
/// Larger pieces go to the heap, and so does everything where the address checker runs, so that it still sees a use
/// of a piece after its end. Blocks are aligned as the heap's are.
namespace ObjectMemory {

[[nodiscard]] void* Take(std::size_t bytes);
/// With the size that it was taken with.
void Give(void* block, std::size_t bytes) noexcept;

/// For a container of such pieces: each block that it holds comes from here.
template <class T>
using Allocator = BlockAllocator<T, &Take, &Give>;

/// A list whose room comes from here.
template <class T>
using Vector = std::vector<T, Allocator<T>>;

} // namespace ObjectMemory
