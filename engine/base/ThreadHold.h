#pragma once

#include <atomic>
#include <utility>

/// A stretch of work on the calling thread, numbered apart from every other stretch of the same kind while it lasts:
/// what is done within it can be noted with its number, and known later in the same stretch to stand still. The kind
/// is the class that derives from it; holds of one kind nest, the innermost counting.
template <class Kind>
class ThreadHold {
public:
    ThreadHold() : m_outer(Enter(++last)) {}
    ~ThreadHold() { Enter(m_outer); }
    ThreadHold(const ThreadHold&) = delete;
    ThreadHold& operator=(const ThreadHold&) = delete;

    /// The number of the innermost hold of the kind on the calling thread; 0 while none is held.
    static unsigned long Current() { return current; }

protected:
    /// Makes `hold` the calling thread's, and answers the one that it replaces, to be entered again after.
    static unsigned long Enter(unsigned long hold) { return std::exchange(current, hold); }

private:
    static inline thread_local unsigned long current = 0;
    static inline std::atomic<unsigned long> last = 0;
    unsigned long m_outer;
};
