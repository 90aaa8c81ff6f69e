#include "engine/base/WorkerPool.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <system_error>
#include <utility>

namespace {

/// Long enough to bridge the gap between two rounds of a calculation, short enough to cost nothing when it waits.
constexpr std::chrono::microseconds spinTime{200};

std::mutex& KeptLock() {
    static std::mutex lock;
    return lock;
}

/// Its threads wait without spinning while it is kept.
std::unique_ptr<WorkerPool>& Kept() {
    static std::unique_ptr<WorkerPool> pool;
    return pool;
}

} // namespace

WorkerPool::WorkerPool(int threadCount) {
    const int extra = std::max(threadCount, 1) - 1;
    m_threads.reserve(static_cast<std::size_t>(extra));
    try {
        for (int thread = 0; thread < extra; ++thread)
            m_threads.emplace_back([this, thread] { Serve(static_cast<std::size_t>(thread) + 1); });
    } catch (const std::system_error&) {
        // Fewer threads do the same work.
    }
}

std::unique_ptr<WorkerPool> WorkerPool::Reuse(int threadCount) {
    {
        const std::lock_guard lock(KeptLock());
        if (Kept() && Kept()->Size() == std::max(threadCount, 1))
            return std::move(Kept());
    }
    return std::make_unique<WorkerPool>(threadCount);
}

void WorkerPool::Keep(std::unique_ptr<WorkerPool> pool) {
    std::unique_ptr<WorkerPool> replaced;
    const std::lock_guard lock(KeptLock());
    replaced = std::exchange(Kept(), std::move(pool));
}

WorkerPool::~WorkerPool() {
    m_leaving.store(true);
    // The leaving round is closed, as an ended round is: a thread that came late for the last round may have looked at
    // the flag before it was set, and must find no share in this one, which has no work behind it.
    m_state.store((RoundOf(m_state.load()) + 1) << roundShift | nextShareMask);
    Wake(m_started, m_idleSleepers);
    for (std::thread& thread : m_threads)
        thread.join();
}

template <class Ready>
void WorkerPool::Await(std::condition_variable& signal, std::atomic<int>& sleepers, Ready ready) {
    for (const auto until = std::chrono::steady_clock::now() + spinTime; std::chrono::steady_clock::now() < until;) {
        if (ready())
            return;
        std::this_thread::yield();
    }
    std::unique_lock lock(m_mutex);
    // Counted before it looks again, so that whoever makes `ready` true after that look also sees it asleep.
    sleepers.fetch_add(1);
    signal.wait(lock, ready);
    sleepers.fetch_sub(1);
}

void WorkerPool::Wake(std::condition_variable& signal, const std::atomic<int>& sleepers) {
    if (sleepers.load() == 0)
        return;
    {
        // A sleeper that looked before the change holds the lock until it waits.
        const std::lock_guard lock(m_mutex);
    }
    signal.notify_all();
}

void WorkerPool::StartRound(std::size_t count, std::size_t shareCount, const Work& work, bool ownShares) {
    assert(shareCount < nextShareMask && "the next share is counted in the low bits of the round's word");
    m_failures.assign(shareCount, nullptr);
    // No share of an earlier round is being worked on, so the flags may be replaced.
    if (m_shareDone.size() < shareCount)
        m_shareDone = std::vector<std::atomic<bool>>(shareCount);
    for (std::size_t share = 0; share < shareCount; ++share)
        m_shareDone[share].store(false, std::memory_order_relaxed);
    m_work = &work;
    m_stopFlag = StopRequest::Watched();
    m_count = count;
    m_shareCount.store(shareCount, std::memory_order_relaxed);
    m_sharesDone.store(0, std::memory_order_relaxed);
    m_inRound.store(true, std::memory_order_relaxed);
    const std::uint64_t round = RoundOf(m_state.load(std::memory_order_relaxed)) + 1;
    m_state.store(round << roundShift | (ownShares ? ownSharesBit : 0));
    Wake(m_started, m_idleSleepers);
}

void WorkerPool::EndRound() {
    const std::size_t shareCount = m_shareCount.load(std::memory_order_relaxed);
    std::uint64_t state = m_state.load(std::memory_order_relaxed);
    std::size_t taken = shareCount;
    if ((state & ownSharesBit) == 0) {
        // Closed to the threads that have yet to take a share, normally because all are taken, and for good: a thread
        // that read the round's state before the close and the next round's share count after must still take none.
        while (!m_state.compare_exchange_weak(state, state | nextShareMask)) {
        }
        taken = std::min<std::size_t>(state & nextShareMask, shareCount);
    }
    Await(m_finished, m_callerAsleep, [this, taken] { return m_sharesDone.load() >= taken; });
    m_work = nullptr;
    m_inRound.store(false, std::memory_order_relaxed);
    for (std::exception_ptr& failure : m_failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

void WorkerPool::ForShares(std::size_t count, std::size_t shareCount, const Work& work) {
    shareCount = std::max<std::size_t>(shareCount, 1);
    // One share is the caller's alone: waking the threads for it would gain nothing.
    if (m_threads.empty() || count < 2 || shareCount < 2 || m_inRound.load(std::memory_order_relaxed)) {
        for (std::size_t share = 0; share < shareCount; ++share)
            work(ShareStart(count, share, shareCount), ShareStart(count, share + 1, shareCount), share);
        return;
    }
    StartRound(count, shareCount, work);
    TakeShares(RoundOf(m_state.load(std::memory_order_relaxed)));
    EndRound();
}

std::size_t WorkerPool::SharesOfCurrent(std::size_t count, std::size_t fewestPerShare) {
    const WorkerPool* const pool = Current();
    const std::size_t most = count / std::max<std::size_t>(fewestPerShare, 1);
    return !pool || pool->Size() < 2 || most < 2 ? 1 : std::min(most, pool->SharesForUnevenItems());
}

void WorkerPool::ForSharesOfCurrent(std::size_t count, std::size_t fewestPerShare, const Work& work) {
    if (const std::size_t shares = SharesOfCurrent(count, fewestPerShare); shares > 1)
        Current()->ForShares(count, shares, work);
    else
        work(0, count, 0);
}

void WorkerPool::ForEachThread(std::size_t count, const Work& work) {
    const auto shareCount = static_cast<std::size_t>(Size());
    if (m_threads.empty() || count < 2 || m_inRound.load(std::memory_order_relaxed)) {
        ForShares(count, shareCount, work);
        return;
    }
    StartRound(count, shareCount, work, true);
    WorkOn(0);
    EndRound();
}

void WorkerPool::ForSharesInOrder(std::size_t count, std::size_t shareCount, const Work& work, const Progress& ready,
                                  std::size_t callerTakesFrom) {
    shareCount = std::max<std::size_t>(shareCount, 1);
    if (m_threads.empty() || count < 2 || shareCount < 2 || m_inRound.load(std::memory_order_relaxed)) {
        for (std::size_t share = 0; share < shareCount; ++share) {
            // The later shares may wait for what `ready` does with the earlier ones.
            if (share == callerTakesFrom && share > 0)
                ready(ShareStart(count, share, shareCount));
            work(ShareStart(count, share, shareCount), ShareStart(count, share + 1, shareCount), share);
        }
        ready(count);
        return;
    }
    StartRound(count, shareCount, work);
    const std::uint64_t round = RoundOf(m_state.load(std::memory_order_relaxed));
    try {
        std::size_t readyShares = 0;
        while (readyShares < shareCount) {
            std::size_t done = readyShares;
            while (done < shareCount && m_shareDone[done].load(std::memory_order_acquire) && !m_failures[done])
                ++done;
            if (done > readyShares) {
                readyShares = done;
                ready(ShareStart(count, readyShares, shareCount));
            } else if (m_shareDone[readyShares].load(std::memory_order_acquire)) {
                if (m_failures[readyShares])
                    break;
            } else if (!TakeShare(round, readyShares < callerTakesFrom ? callerTakesFrom : noShareHeldBack)) {
                std::this_thread::yield();
            }
        }
    } catch (...) {
        // The threads may still be working on what the caller holds.
        EndRound();
        throw;
    }
    EndRound();
}

bool WorkerPool::TakeShare(std::uint64_t round, std::size_t endShare) {
    std::uint64_t state = m_state.load(std::memory_order_acquire);
    for (;;) {
        // A share count read for a later round than `round` goes with a state of that round, which takes no share.
        if (RoundOf(state) != round || (state & ownSharesBit) != 0 ||
            (state & nextShareMask) >= std::min(m_shareCount.load(std::memory_order_relaxed), endShare))
            return false;
        if (m_state.compare_exchange_weak(state, state + 1, std::memory_order_acquire))
            break;
    }
    // Until this share is done, the round cannot end, and what it reads stays as it was set up.
    WorkOn(state & nextShareMask);
    return true;
}

void WorkerPool::WorkOn(std::size_t share) {
    try {
        const std::size_t shareCount = m_shareCount.load(std::memory_order_relaxed);
        const StopRequest::Scope stoppable(m_stopFlag);
        (*m_work)(ShareStart(m_count, share, shareCount), ShareStart(m_count, share + 1, shareCount), share);
    } catch (...) {
        m_failures[share] = std::current_exception();
    }
    m_shareDone[share].store(true, std::memory_order_release);
    // From here on, the round may be over and the next one set up: this thread reads nothing more of it.
    m_sharesDone.fetch_add(1);
    Wake(m_finished, m_callerAsleep);
}

void WorkerPool::TakeShares(std::uint64_t round) {
    while (TakeShare(round)) {
    }
}

void WorkerPool::Serve(std::size_t thread) {
    std::uint64_t served = 0;
    for (;;) {
        // A thread late for the last round comes back here having served the round that the pool's end closed, and
        // leaves by the flag alone.
        Await(m_started, m_idleSleepers, [&] { return m_leaving.load() || RoundOf(m_state.load()) != served; });
        if (m_leaving.load())
            return;
        const std::uint64_t state = m_state.load(std::memory_order_acquire);
        served = RoundOf(state);
        // A round of own shares ends only once this thread has worked on its share, so it cannot miss one.
        if ((state & ownSharesBit) != 0)
            WorkOn(thread);
        else
            TakeShares(served);
    }
}
