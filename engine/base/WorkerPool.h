#pragma once

#include "engine/base/StopRequest.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

/// A fixed crew of threads that share out loops of independent items; the calling thread is one of them. The shares
/// follow from the number of items and the size of the crew alone, so which item is worked on by which thread never
/// depends on timing, and a caller that keeps its results by item gets the same results from any crew.
class WorkerPool {
public:
    /// `threadCount` counts the caller: 1 or less starts no thread. When the system refuses a thread, the pool makes do
    /// with those it has.
    explicit WorkerPool(int threadCount);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int Size() const { return static_cast<int>(m_threads.size()) + 1; }
    /// A number of shares for items that differ in cost: small shares let the other threads make up for a costly item
    /// or a thread that is held up.
    std::size_t SharesForUnevenItems() const {
        constexpr std::size_t sharesPerThread = 6;
        return sharesPerThread * static_cast<std::size_t>(Size());
    }
    /// A number of shares for reading one small record of each of `count` items that other threads wrote last: one
    /// share a thread, or one in all where so few items are read sooner on the calling thread than the threads wake.
    std::size_t SharesForReading(std::size_t count) const {
        constexpr std::size_t fewestForThreads = 128;
        return count < fewestForThreads ? 1 : static_cast<std::size_t>(Size());
    }

    /// The pool that Keep kept, if it was made for so many threads, or else a new one. Starting the threads takes a
    /// calculation on many threads a good part of its time, so a program that calculates often keeps its pool, and may
    /// start it before the first calculation.
    static std::unique_ptr<WorkerPool> Reuse(int threadCount);
    /// Keeps the pool for the next Reuse, in place of the one kept before.
    static void Keep(std::unique_ptr<WorkerPool> pool);

    /// Where share `share` of `shareCount` equal shares of `count` items begins; share `shareCount` is `count`.
    static std::size_t ShareStart(std::size_t count, std::size_t share, std::size_t shareCount) {
        return count * share / shareCount;
    }
    /// The share of `shareCount` equal shares of `count` items that holds item `position`, below `count`: of shares
    /// that hold nothing, none.
    static std::size_t ShareHolding(std::size_t position, std::size_t count, std::size_t shareCount) {
        // ShareStart rounds down, so the guess is at most one share off.
        std::size_t share = std::min(position * shareCount / count, shareCount - 1);
        while (share + 1 < shareCount && ShareStart(count, share + 1, shareCount) <= position)
            ++share;
        while (share > 0 && ShareStart(count, share, shareCount) > position)
            --share;
        return share;
    }

    using Work = std::function<void(std::size_t first, std::size_t end, std::size_t share)>;
    /// Calls `work` on each of `shareCount` shares of [0, count), which the threads take as they become free, and
    /// returns once all are done. What any share throws is thrown here after that, the lowest share's first. The
    /// threads see the caller's stop request. Called again from within a share on the calling thread, it works through
    /// the shares itself, as the threads are taken. A single share, or fewer than two items, it works on itself without
    /// waking the threads.
    void ForShares(std::size_t count, std::size_t shareCount, const Work& work);

    /// Calls `work` on shares of [0, count) with the pool of the calling thread's scope, and without one on the whole
    /// range at once. The shares are as small as SharesForUnevenItems makes them, so that a thread that wakes late
    /// holds up no other for long, but have at least `fewestPerShare` items each, so that a short loop does not cost
    /// the threads more to take than it saves.
    static void ForSharesOfCurrent(std::size_t count, std::size_t fewestPerShare, const Work& work);
    /// How many shares ForSharesOfCurrent makes of so many items: 1 where it does the whole range on the calling
    /// thread.
    static std::size_t SharesOfCurrent(std::size_t count, std::size_t fewestPerShare);

    /// As ForShares with one share a thread, where every thread works on the share of its own number, the calling
    /// thread on share 0. A loop that passes over the same memory again and again then finds each share in the caches
    /// of the processor that worked on it the last time.
    void ForEachThread(std::size_t count, const Work& work);

    /// Told how many leading items are done: all of [0, `end`).
    using Progress = std::function<void(std::size_t end)>;
    /// As ForShares, and meanwhile calls `ready` on the calling thread whenever the shares done from the first on
    /// reach further, last with `count`, so that the caller can go on with the first items while the threads work on
    /// the later ones. The calling thread works on shares itself only while the next one in order is not done. After
    /// a failing share, `ready` reaches no further: it is called for none of the items from that share on, and the
    /// shares that no thread has begun by then are not worked on.
    ///
    /// The calling thread takes none of the shares from `callerTakesFrom` on until `ready` has been told that all
    /// those before are done, so that the threads' work on those later shares may wait for what `ready` does with the
    /// earlier ones. Without threads, `ready` is then told of the earlier shares before the later ones are worked on.
    void ForSharesInOrder(std::size_t count, std::size_t shareCount, const Work& work, const Progress& ready,
                          std::size_t callerTakesFrom = noShareHeldBack);
    static constexpr std::size_t noShareHeldBack = ~std::size_t{0};

    /// Makes a pool known to the calculation code that the calling thread runs, until the end of the scope.
    class Scope {
    public:
        explicit Scope(WorkerPool* pool) : m_outer(std::exchange(current, pool)) {}
        ~Scope() { current = m_outer; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        WorkerPool* m_outer;
    };
    /// The pool of the calling thread's scope; null outside any, which means working alone.
    static WorkerPool* Current() { return current; }

private:
    /// The round and the shares taken from it in one word, so that a thread takes a share of the round that it means or
    /// none: a thread that comes to a round late, once all its shares are done and the next round is set up, must not
    /// take a share of that one on the sizes of the last. The round goes in the high bits, then whether each thread
    /// works on its own share, then the number of the next share to be taken, all ones once the round is closed; so
    /// there are fewer shares than that.
    static constexpr int roundShift = 33;
    static constexpr std::uint64_t ownSharesBit = std::uint64_t{1} << 32;
    static constexpr std::uint64_t nextShareMask = ownSharesBit - 1;
    static std::uint64_t RoundOf(std::uint64_t state) { return state >> roundShift; }

    /// `thread` numbers the thread from 1 on; the caller is 0.
    void Serve(std::size_t thread);
    /// Sets up a round of `shareCount` shares of `count` items, and has the threads begin. With `ownShares` each
    /// thread works on the share of its number and takes no other.
    void StartRound(std::size_t count, std::size_t shareCount, const Work& work, bool ownShares = false);
    /// Works on one share of the round `round`, if one is left below `endShare`; false if none was or that round is
    /// over.
    bool TakeShare(std::uint64_t round, std::size_t endShare = noShareHeldBack);
    void WorkOn(std::size_t share);
    /// Works on shares of the round `round` until none is left.
    void TakeShares(std::uint64_t round);
    /// Takes no more shares, waits until every share taken is done, then throws what the lowest failing share threw. A
    /// thread that took no share need not have come to the round.
    void EndRound();
    /// Waits until `ready`, first without sleeping, as a round's shares come in quick succession; to sleep, it counts
    /// itself in `sleepers` and waits for `signal`.
    template <class Ready>
    void Await(std::condition_variable& signal, std::atomic<int>& sleepers, Ready ready);
    /// Wakes those that Await put to sleep on `signal`, once what they wait for is so.
    void Wake(std::condition_variable& signal, const std::atomic<int>& sleepers);

    static inline thread_local WorkerPool* current = nullptr;

    std::vector<std::thread> m_threads;
    std::mutex m_mutex; ///< Only for sleeping and waking.
    std::condition_variable m_started;
    std::condition_variable m_finished;
    std::atomic<int> m_idleSleepers = 0; ///< Threads asleep until a round begins.
    std::atomic<int> m_callerAsleep = 0; ///< 1 while the caller sleeps until the round's shares are done.
    // What a round's shares read: set before the round begins, and left alone until every share taken is done.
    const Work* m_work = nullptr;
    const SharedValue* m_stopFlag = nullptr;
    std::size_t m_count = 0;
    /// Read before a share is taken, maybe by a thread late for an earlier round, which then takes none.
    std::atomic<std::size_t> m_shareCount = 0;
    std::atomic<std::uint64_t> m_state = 0;
    std::atomic<std::size_t> m_sharesDone = 0;
    /// Between StartRound and EndRound; the threads' shares may read it while the caller's own share may call again.
    std::atomic<bool> m_inRound = false;
    std::atomic<bool> m_leaving = false;
    std::vector<std::exception_ptr> m_failures;
    /// Raised, one for each share, as each share ends; there may be more flags than shares.
    std::vector<std::atomic<bool>> m_shareDone;
};
