#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

/// A recursive lock that knows its owner. It works with std::lock_guard. A copy is a new, free lock.
///
/// Every beam of a run is one, and a run keeps tens of thousands of beams of a few rays each until its end: so the lock
/// is a word that waiting threads sleep on, not a thread library's mutex of five words.
class Lockable {
public:
    Lockable() = default;
    Lockable(const Lockable&) {}
    Lockable& operator=(const Lockable&) { return *this; }
    virtual ~Lockable() = default;

    /// Without waiting, false when another thread holds the lock.
    bool lock(bool wait = true);
    /// Releases one level. False, changing nothing, when the calling thread does not hold the lock.
    bool unlock();
    /// Whether another thread holds the lock at this moment.
    bool isLocked() const;
    bool waitForUnlock();

private:
    /// Sleeps until the lock is free and takes it.
    void Wait();

    std::atomic<std::uint32_t> m_state = 0; ///< Free, held, or held and waited for: see Lockable.cpp.
    int m_depth = 0;
    std::atomic<std::thread::id> m_owner{};
};

static_assert(sizeof(Lockable) <= 3 * sizeof(void*), "a lock of a few bytes beside its table of virtual functions");
