#pragma once

#include <cstddef>
#include <utility>

/// The cache line of the processors that the program runs on, in bytes.
constexpr std::size_t cacheLineBytes = 64;

/// A value on cache lines of its own. Threads that each write a value of their own in one list, as the shares of a
/// pool's loop do with their scratch lists, would otherwise write to the same lines and take them from each other.
template <class T>
struct alignas(cacheLineBytes) CacheLineApart {
    T value;
};

/// Asks for every cache line of the bytes, `forWriting` where they are about to be written.
template <bool forWriting = false>
inline void PrefetchBytes(const void* start, std::size_t size) {
    for (std::size_t offset = 0; offset < size; offset += cacheLineBytes)
        __builtin_prefetch(static_cast<const char*>(start) + offset, forWriting ? 1 : 0);
}

namespace CacheLineDetail {

template <std::size_t... line>
[[gnu::always_inline]] inline void PrefetchLinesForWriting(const char* first, std::index_sequence<line...>) {
    (__builtin_prefetch(first + line * cacheLineBytes, 1), ...);
}

} // namespace CacheLineDetail

/// Asks, for writing, for every cache line of an object of `bytes` bytes, wherever it begins: for the objects of a walk
/// that another thread has just made, which lie in that thread's caches or in none. Unlike PrefetchBytes, the requests
/// are written out one by one, as a loop over them took more instructions than they do.
template <std::size_t bytes>
[[gnu::always_inline]] inline void PrefetchForWriting(const void* object) {
    const char* const first = static_cast<const char*>(object);
    CacheLineDetail::PrefetchLinesForWriting(first,
                                             std::make_index_sequence<(bytes + cacheLineBytes - 1) / cacheLineBytes>());
    // An object need not begin on a line, and then its last bytes lie on one line more.
    __builtin_prefetch(first + bytes - 1, 1);
}
