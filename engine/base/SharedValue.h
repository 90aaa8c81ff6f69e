#pragma once

#include "engine/base/Lockable.h"

/// An integer, or a flag, that threads share. It is atomic, so polling it in an inner loop costs next to nothing.
class SharedValue : public Lockable {
public:
    explicit SharedValue(bool initial) : m_value(initial) {}

    bool Get() const { return m_value > 0; }
    int GetInt() const { return m_value; }
    void Set(bool value) { m_value = value; }
    void Set(int value) { m_value = value; }
    void Inc(int amount) { m_value += amount; }
    void Dec(int amount) { m_value -= amount; }

private:
    std::atomic<int> m_value;
};
