#pragma once

#include <cstddef>
#include <new>

/// An allocator for the standard containers over a pool of blocks: `take(bytes)` gives room aligned as the heap's, and
/// `give(block, bytes)` takes it back with the size that it was taken with. Every allocator of one pool is equal.
template <class T, auto take, auto give>
struct BlockAllocator {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = BlockAllocator<U, take, give>;
    };

    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U, take, give>&) noexcept {}

    T* allocate(std::size_t count) {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        if (count > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(take(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept { give(block, count * sizeof(T)); }

    template <class U>
    bool operator==(const BlockAllocator<U, take, give>&) const noexcept {
        return true;
    }
};
