#pragma once

#include "engine/base/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <thread>
#include <utility>
#include <vector>

/// A round on `pool` that makes `count` items in `shareCount` shares with `make(first, end, share)`; tells
/// `open(madeEnd)` on the calling thread, in order, up to which item they are made; and has each share's items used
/// with `fill(first, end)` on the threads as soon as `settled(madeEnd)`, asked on the calling thread after each `open`,
/// reaches `needs(end)`: what the share's items need is then opened, or never will be.
/// One round in place of two, and the threads fill the first shares while the calling thread opens for the last ones.
/// A thread that has waited `patience` for a share leaves it to a round of its own at the end: on a busy machine the
/// calling thread may be held up for far longer, and the waiting threads would take processors from it.
template <class Make, class Open, class Fill, class Needed, class Settled>
inline void MakeOpenAndFill(WorkerPool& pool, std::size_t count, std::size_t shareCount, const Make& make,
                            const Open& open, const Fill& fill, const Needed& needs, const Settled& settled) {
    constexpr std::chrono::microseconds patience{100};
    std::atomic<std::size_t> settledEnd = 0;
    // Set where a share or an opening fails: nothing waits for what will not be opened then.
    std::atomic<bool> failed = false;
    // Of each share, written only by the thread that fills it, and read once the round is over.
    std::vector<char> leftOver(shareCount, 0);
    const std::size_t tasks = 2 * shareCount;
    const auto bounds = [count, shareCount](std::size_t share) {
        return std::pair(WorkerPool::ShareStart(count, share, shareCount),
                         WorkerPool::ShareStart(count, share + 1, shareCount));
    };
    pool.ForSharesInOrder(
        tasks, tasks,
        [&](std::size_t task, std::size_t, std::size_t) {
            if (task < shareCount) {
                const auto [first, end] = bounds(task);
                try {
                    make(first, end, task);
                } catch (...) {
                    failed.store(true);
                    throw;
                }
                return;
            }
            const std::size_t share = task - shareCount;
            const auto [first, end] = bounds(share);
            const std::size_t needed = needs(end);
            if (settledEnd.load(std::memory_order_acquire) < needed) {
                const auto until = std::chrono::steady_clock::now() + patience;
                while (settledEnd.load(std::memory_order_acquire) < needed) {
                    if (failed.load())
                        return;
                    if (std::chrono::steady_clock::now() >= until) {
                        leftOver[share] = 1;
                        return;
                    }
                    std::this_thread::yield();
                }
            }
            fill(first, end);
        },
        [&](std::size_t tasksDone) {
            try {
                const std::size_t madeEnd = bounds(std::min(tasksDone, shareCount)).first;
                open(madeEnd);
                settledEnd.store(settled(madeEnd), std::memory_order_release);
            } catch (...) {
                failed.store(true);
                throw;
            }
        },
        shareCount);
    // Everything is opened now, or never will be.
    std::vector<std::size_t> left;
    for (std::size_t share = 0; share < shareCount; ++share) {
        if (leftOver[share])
            left.push_back(share);
    }
    if (left.empty())
        return;
    pool.ForShares(left.size(), left.size(), [&](std::size_t position, std::size_t, std::size_t) {
        const auto [first, end] = bounds(left[position]);
        fill(first, end);
    });
}
