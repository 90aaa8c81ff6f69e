#include "engine/base/Lockable.h"

namespace {

// The states of the lock's word.
constexpr std::uint32_t unheld = 0;
constexpr std::uint32_t held = 1;
/// Held, and another thread may be asleep until it is released.
constexpr std::uint32_t waitedFor = 2;

} // namespace

bool Lockable::lock(bool wait) {
    const std::thread::id self = std::this_thread::get_id();
    if (m_owner.load(std::memory_order_relaxed) != self) {
        std::uint32_t seen = unheld;
        if (!m_state.compare_exchange_strong(seen, held, std::memory_order_acquire, std::memory_order_relaxed)) {
            if (!wait)
                return false;
            Wait();
        }
        m_owner.store(self, std::memory_order_relaxed);
    }
    ++m_depth;
    return true;
}

void Lockable::Wait() {
    // A thread that takes the lock here leaves it marked as waited for, since others may still sleep on it: so the
    // thread that releases it wakes one of them. At worst one is woken for nothing.
    while (m_state.exchange(waitedFor, std::memory_order_acquire) != unheld)
        m_state.wait(waitedFor, std::memory_order_relaxed);
}

bool Lockable::unlock() {
    if (m_owner.load(std::memory_order_relaxed) != std::this_thread::get_id())
        return false;
    if (--m_depth == 0) {
        m_owner.store({}, std::memory_order_release);
        if (m_state.exchange(unheld, std::memory_order_release) == waitedFor)
            m_state.notify_one();
    }
    return true;
}

bool Lockable::isLocked() const {
    const std::thread::id owner = m_owner.load(std::memory_order_acquire);
    return owner != std::thread::id() && owner != std::this_thread::get_id();
}

bool Lockable::waitForUnlock() {
    lock();
    return unlock();
}
