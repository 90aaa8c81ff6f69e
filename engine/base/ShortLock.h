#pragma once

#include <atomic>
#include <thread>

/// A lock for a few instructions' work, such as one entry of a table: taking and releasing it, when no other thread
/// holds it, is one atomic exchange and one store, against two calls into the thread library for a mutex. A thread
/// that finds it held gives up its turn until it is free, so it must never be held across a wait or for long.
/// It works with std::lock_guard; it is not recursive.
class ShortLock {
public:
    void lock() {
        // The wait is out of line, so that a taker that finds the lock free, as nearly every one does, calls nothing
        // and keeps nothing aside for a call.
        if (m_held.exchange(true, std::memory_order_acquire))
            WaitAndLock();
    }

    bool try_lock() {
        return !m_held.load(std::memory_order_relaxed) && !m_held.exchange(true, std::memory_order_acquire);
    }

    void unlock() { m_held.store(false, std::memory_order_release); }

private:
    [[gnu::noinline, gnu::cold]] void WaitAndLock() {
        do {
            while (m_held.load(std::memory_order_relaxed))
                std::this_thread::yield();
        } while (m_held.exchange(true, std::memory_order_acquire));
    }

    std::atomic<bool> m_held = false;
};
