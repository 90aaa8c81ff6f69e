#pragma once

#include <functional>

/// Runs long work on a thread of its own, as a `std::thread` would, but keeps the thread when the work is done, for
/// the next work.
///
/// Making a thread maps its stack, and a mapping waits until every page fault in flight in the process is done. While
/// a calculation's memory is being made ready, the kernel fills in a huge page at a time, so the calculation's start
/// waited for that. A program that starts its calculations this way and calls MakeReady first thing makes no thread
/// when they start.
class KeptThread {
public:
    KeptThread() = default;
    KeptThread(const KeptThread&) = delete;
    KeptThread& operator=(const KeptThread&) = delete;
    /// Waits for work that is still running.
    ~KeptThread();

    /// Has a free kept thread, or a new one, run `work`, which must not throw. Throws std::system_error where no
    /// thread can be made, and while this one's work is running.
    void Start(std::function<void()> work);
    /// True from Start until join.
    bool joinable() const { return m_worker != nullptr; }
    /// Waits for the work to end, and keeps its thread for the next Start.
    void join();

    /// Makes a thread ready for a Start to come. A program calls it before the memory that its calculations take is
    /// made ready; where the system refuses, Start tries again.
    static void MakeReady();

private:
    struct Worker;
    /// The kept threads that have no work, with their lock.
    struct Kept;
    static Kept& Free();
    /// A worker on a thread of its own; throws std::system_error where no thread can be made.
    static Worker* NewWorker();

    Worker* m_worker = nullptr;
};
