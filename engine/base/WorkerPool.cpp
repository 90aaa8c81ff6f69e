#include "engine/base/WorkerPool.h"

#include <algorithm>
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
    {
        const std::lock_guard lock(m_mutex);
        m_leaving = true;
        ++m_round;
    }
    m_started.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

template <class Ready>
void WorkerPool::Await(std::condition_variable& signal, std::unique_lock<std::mutex>& lock, Ready ready) {
    lock.unlock();
    for (const auto until = std::chrono::steady_clock::now() + spinTime; std::chrono::steady_clock::now() < until;) {
        if (ready())
            break;
        std::this_thread::yield();
    }
    lock.lock();
    signal.wait(lock, ready);
}

void WorkerPool::StartRound(std::size_t count, std::size_t shareCount, const Work& work, bool ownShares) {
    m_failures.assign(shareCount, nullptr);
    // No thread is in a round now, so the flags may be replaced.
    if (m_shareDone.size() < shareCount)
        m_shareDone = std::vector<std::atomic<bool>>(shareCount);
    for (std::size_t share = 0; share < shareCount; ++share)
        m_shareDone[share].store(false, std::memory_order_relaxed);
    {
        const std::lock_guard lock(m_mutex);
        m_work = &work;
        m_stopFlag = StopRequest::Watched();
        m_count = count;
        m_shareCount = shareCount;
        m_ownShares = ownShares;
        m_nextShare = 0;
        m_busy = static_cast<int>(m_threads.size());
        m_inRound.store(true, std::memory_order_relaxed);
        ++m_round;
    }
    m_started.notify_all();
}

void WorkerPool::EndRound() {
    {
        std::unique_lock lock(m_mutex);
        Await(m_finished, lock, [this] { return m_busy == 0; });
        m_work = nullptr;
        m_inRound.store(false, std::memory_order_relaxed);
    }
    for (std::exception_ptr& failure : m_failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

void WorkerPool::ForShares(std::size_t count, std::size_t shareCount, const Work& work) {
    shareCount = std::max<std::size_t>(shareCount, 1);
    if (m_threads.empty() || count < 2 || m_inRound.load(std::memory_order_relaxed)) {
        for (std::size_t share = 0; share < shareCount; ++share)
            work(ShareStart(count, share, shareCount), ShareStart(count, share + 1, shareCount), share);
        return;
    }
    StartRound(count, shareCount, work);
    TakeShares();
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

void WorkerPool::ForSharesInOrder(std::size_t count, std::size_t shareCount, const Work& work, const Progress& ready) {
    shareCount = std::max<std::size_t>(shareCount, 1);
    if (m_threads.empty() || count < 2 || m_inRound.load(std::memory_order_relaxed)) {
        for (std::size_t share = 0; share < shareCount; ++share)
            work(ShareStart(count, share, shareCount), ShareStart(count, share + 1, shareCount), share);
        ready(count);
        return;
    }
    StartRound(count, shareCount, work);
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
            } else if (!TakeShare()) {
                std::this_thread::yield();
            }
        }
    } catch (...) {
        // The threads may still be working on what the caller holds.
        m_nextShare = shareCount;
        EndRound();
        throw;
    }
    EndRound();
}

bool WorkerPool::TakeShare() {
    if (m_nextShare.load(std::memory_order_relaxed) >= m_shareCount)
        return false;
    const std::size_t share = m_nextShare++;
    if (share >= m_shareCount)
        return false;
    WorkOn(share);
    return true;
}

void WorkerPool::WorkOn(std::size_t share) {
    try {
        (*m_work)(ShareStart(m_count, share, m_shareCount), ShareStart(m_count, share + 1, m_shareCount), share);
    } catch (...) {
        m_failures[share] = std::current_exception();
    }
    m_shareDone[share].store(true, std::memory_order_release);
}

void WorkerPool::TakeShares() {
    while (TakeShare()) {
    }
}

void WorkerPool::Serve(std::size_t thread) {
    unsigned long served = 0;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            Await(m_started, lock, [&] { return m_round != served; });
            if (m_leaving)
                return;
            served = m_round;
        }
        {
            const StopRequest::Scope stoppable(m_stopFlag);
            if (m_ownShares)
                WorkOn(thread);
            else
                TakeShares();
        }
        bool last = false;
        {
            const std::lock_guard lock(m_mutex);
            last = --m_busy == 0;
        }
        if (last)
            m_finished.notify_one();
    }
}
