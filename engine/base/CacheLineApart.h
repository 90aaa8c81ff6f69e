#pragma once

#include <cstddef>

/// The cache line of the processors that the program runs on, in bytes.
constexpr std::size_t cacheLineBytes = 64;

/// A value on cache lines of its own. Threads that each write a value of their own in one list, as the shares of a
/// pool's loop do with their scratch lists, would otherwise write to the same lines and take them from each other.
template <class T>
struct alignas(cacheLineBytes) CacheLineApart {
    T value;
};
