#pragma once

#include <memory>
#include <utility>

/// An optional value that takes the room of one pointer while it is absent, for the fields that few of very many
/// objects ever fill (a scene holds tens of parameters for every wall). Copies copy the value, as std::optional does.
template <class T>
class RareValue {
public:
    RareValue() = default;
    RareValue(const RareValue& other) : m_value(other.m_value ? std::make_unique<T>(*other.m_value) : nullptr) {}
    RareValue(RareValue&&) noexcept = default;
    RareValue& operator=(const RareValue& other) {
        if (this != &other)
            m_value = other.m_value ? std::make_unique<T>(*other.m_value) : nullptr;
        return *this;
    }
    RareValue& operator=(RareValue&&) noexcept = default;
    RareValue& operator=(T value) {
        Make() = std::move(value);
        return *this;
    }

    explicit operator bool() const { return m_value != nullptr; }
    const T& operator*() const { return *m_value; }
    T& operator*() { return *m_value; }
    const T* operator->() const { return m_value.get(); }
    /// The value, made first when it is absent.
    T& Make() {
        if (!m_value)
            m_value = std::make_unique<T>();
        return *m_value;
    }
    void reset() { m_value.reset(); }

    friend bool operator==(const RareValue& a, const RareValue& b) {
        return a.m_value && b.m_value ? *a.m_value == *b.m_value : !a.m_value && !b.m_value;
    }

private:
    std::unique_ptr<T> m_value;
};
