#pragma once

#include <atomic>
#include <mutex>
#include <thread>

/// A recursive lock that knows its owner. It works with std::lock_guard. A copy is a new, free lock.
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
    std::mutex m_mutex;
    std::atomic<std::thread::id> m_owner{};
    int m_depth = 0;
};
