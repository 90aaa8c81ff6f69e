#pragma once

#include "engine/base/SharedValue.h"

#include <utility>

/// Lets the long loops deep inside a calculation see that it is to stop, without knowing who runs it. A loop that finds
/// the request pending just ends; the calculation's result is thrown away.
class StopRequest {
public:
    /// Ties the calling thread to a flag until the end of the scope.
    class Scope {
    public:
        explicit Scope(const SharedValue& flag) : Scope(&flag) {}
        /// Null watches nothing.
        explicit Scope(const SharedValue* flag) : m_outer(std::exchange(watched, flag)) {}
        ~Scope() { watched = m_outer; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        const SharedValue* m_outer;
    };

    /// Cheap enough to ask once per ray.
    static bool Pending() { return Pending(watched); }
    /// The same for a flag that Watched gave: a loop that reads the thread's flag once asks this of every ray.
    static bool Pending(const SharedValue* flag) { return flag && flag->Get(); }
    /// The flag of the calling thread, for the threads that work for it; null when there is none.
    static const SharedValue* Watched() { return watched; }

private:
    static inline thread_local const SharedValue* watched = nullptr;
};
