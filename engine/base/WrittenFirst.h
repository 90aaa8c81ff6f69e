#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <type_traits>

/// Room for values that are each written before they are read, as the threads of a pool write one value for each item
/// of their shares. Setting them all first had been the calculation thread's work, and its first touch of fresh
/// memory, while the pool waited for the round to begin. The values are records without constructors of their own,
/// which come to be as the memory is taken, and default member initializers are not applied: each is assigned whole.
template <class T>
class WrittenFirst {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T> &&
                      (std::is_aggregate_v<T> || std::is_scalar_v<T>),
                  "the values come to be with their memory and are assigned whole");

public:
    void Resize(std::size_t count) {
        if (count > m_capacity) {
            m_values.reset(static_cast<T*>(::operator new (count * sizeof(T), std::align_val_t{alignof(T)})));
            m_capacity = count;
        }
        m_size = count;
    }
    /// Keeps the first `count` values, which must be no more than there are.
    void Shrink(std::size_t count) { m_size = count; }
    T& operator[](std::size_t position) { return m_values.get()[position]; }
    const T& operator[](std::size_t position) const { return m_values.get()[position]; }
    std::size_t size() const { return m_size; }
    std::span<T> All() { return {m_values.get(), m_size}; }
    std::span<const T> All() const { return {m_values.get(), m_size}; }

private:
    struct Release {
        void operator()(T* values) const { ::operator delete (values, std::align_val_t{alignof(T)}); }
    };
    std::unique_ptr<T, Release> m_values;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};
