#include "engine/base/Lockable.h"

bool Lockable::lock(bool wait) {
    const std::thread::id self = std::this_thread::get_id();
    if (m_owner.load(std::memory_order_relaxed) != self) {
        if (wait)
            m_mutex.lock();
        else if (!m_mutex.try_lock())
            return false;
        m_owner.store(self, std::memory_order_relaxed);
    }
    ++m_depth;
    return true;
}

bool Lockable::unlock() {
    if (m_owner.load(std::memory_order_relaxed) != std::this_thread::get_id())
        return false;
    if (--m_depth == 0) {
        m_owner.store({}, std::memory_order_release);
        m_mutex.unlock();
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
