#include "engine/base/WorkerPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>
#include <tuple>

namespace {

TEST(WorkerPool, GivesEachItemToExactlyOneShareOfFixedBounds) {
    for (const int threads : {1, 2, 3, 8}) {
        WorkerPool pool(threads);
        EXPECT_EQ(pool.Size(), threads);
        for (const std::size_t count : {0UL, 1UL, 5UL, 1000UL}) {
            for (const std::size_t shares : {1UL, 3UL, 16UL}) {
                std::vector<int> timesSeen(count);
                std::vector<std::pair<std::size_t, std::size_t>> bounds(shares);
                pool.ForShares(count, shares, [&](std::size_t first, std::size_t end, std::size_t share) {
                    bounds[share] = {first, end};
                    for (std::size_t item = first; item < end; ++item)
                        ++timesSeen[item];
                });
                EXPECT_EQ(std::ranges::count(timesSeen, 1), std::ssize(timesSeen)) << threads << " " << count;
                // Share i of n covers [count i / n, count (i + 1) / n).
                for (std::size_t share = 0; share < shares; ++share)
                    EXPECT_EQ(bounds[share], std::pair(count * share / shares, count * (share + 1) / shares));
            }
        }
    }
}

TEST(WorkerPool, FindsTheShareThatHoldsAnItemAsTheSharesBoundsPlaceIt) {
    // More shares than items leave some empty, which hold nothing; a share's first item is the edge case either way.
    for (const std::size_t count : {1UL, 2UL, 3UL, 7UL, 64UL, 1000UL, 21'613UL}) {
        for (const std::size_t shares : {1UL, 2UL, 3UL, 8UL, 64UL, 100UL}) {
            std::size_t holder = 0;
            for (std::size_t item = 0; item < count; ++item) {
                while (WorkerPool::ShareStart(count, holder + 1, shares) <= item)
                    ++holder;
                ASSERT_EQ(WorkerPool::ShareHolding(item, count, shares), holder)
                    << "item " << item << " of " << count << " in " << shares << " shares";
            }
        }
    }
}

TEST(WorkerPool, GivesEachThreadTheShareOfItsNumberInEveryRound) {
    WorkerPool pool(4);
    const std::size_t count = 10;
    std::vector<std::thread::id> first(4);
    for (int round = 0; round < 50; ++round) {
        std::vector<std::thread::id> workedOn(4);
        std::vector<int> timesSeen(count);
        pool.ForEachThread(count, [&](std::size_t begin, std::size_t end, std::size_t share) {
            workedOn[share] = std::this_thread::get_id();
            EXPECT_EQ(std::pair(begin, end), std::pair(count * share / 4, count * (share + 1) / 4));
            for (std::size_t item = begin; item < end; ++item)
                ++timesSeen[item];
            // A slow caller, so that a free thread would take its share if it could.
            if (share == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        });
        EXPECT_EQ(std::ranges::count(timesSeen, 1), std::ssize(timesSeen));
        EXPECT_EQ(workedOn[0], std::this_thread::get_id());
        if (round == 0)
            first = workedOn;
        EXPECT_EQ(workedOn, first) << round;
    }
    EXPECT_EQ(std::set(first.begin(), first.end()).size(), 4U);
}

TEST(WorkerPool, ThrowsTheLowestFailingSharesExceptionOnceAllHaveEnded) {
    WorkerPool pool(4);
    std::atomic<int> ended = 0;
    try {
        pool.ForShares(100, 10, [&](std::size_t, std::size_t, std::size_t share) {
            ++ended;
            if (share == 7 || share == 3)
                throw std::runtime_error("share " + std::to_string(share));
        });
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "share 3");
    }
    EXPECT_EQ(ended, 10);
    // The pool works on after a failure.
    std::atomic<int> items = 0;
    pool.ForShares(50, 4, [&](std::size_t first, std::size_t end, std::size_t) { items += int(end - first); });
    EXPECT_EQ(items, 50);
}

// A round of two short shares is over before most threads have looked at it, so they come to the next round late, from
// having read the last one: they must take shares of the round that is on, with its own bounds, each once.
TEST(WorkerPool, ThreadsLateForARoundTakeTheSharesOfTheNextWithItsBounds) {
    struct Sizes {
        std::size_t count;
        std::size_t shares;
    };
    const std::vector<Sizes> cycle = {{2, 2}, {1000, 64}, {3, 3}, {500, 7}, {40, 40}, {2, 2}, {9, 2}};
    WorkerPool pool(8);
    for (int round = 0; round < 3000; ++round) {
        const auto [count, shares] = cycle[static_cast<std::size_t>(round) % cycle.size()];
        std::vector<std::atomic<int>> timesSeen(count);
        std::vector<std::atomic<int>> sharesSeen(shares);
        std::atomic<bool> rightBounds = true;
        const auto work = [&](std::size_t first, std::size_t end, std::size_t share) {
            if (share >= shares || first != count * share / shares || end != count * (share + 1) / shares) {
                rightBounds = false;
                return;
            }
            ++sharesSeen[share];
            for (std::size_t item = first; item < end; ++item)
                ++timesSeen[item];
        };
        switch (round % 3) {
        case 0:
            pool.ForShares(count, shares, work);
            break;
        case 1:
            pool.ForSharesInOrder(count, shares, work, [](std::size_t) {});
            break;
        default:
            // Every thread's own share, between rounds that the threads take shares of as they come.
            std::ranges::for_each(sharesSeen, [](std::atomic<int>& seen) { seen = 1; });
            pool.ForEachThread(count, [&](std::size_t first, std::size_t end, std::size_t) {
                for (std::size_t item = first; item < end; ++item)
                    ++timesSeen[item];
            });
            break;
        }
        ASSERT_TRUE(rightBounds) << round;
        ASSERT_TRUE(std::ranges::all_of(timesSeen, [](const std::atomic<int>& seen) { return seen == 1; })) << round;
        ASSERT_TRUE(std::ranges::all_of(sharesSeen, [](const std::atomic<int>& seen) { return seen == 1; })) << round;
    }
}

// Another thread can take no part of a round of one share, so the caller works on it at once; and as the threads are
// free meanwhile, a loop that the share asks for is shared out among them.
TEST(WorkerPool, WorksOnASingleShareItselfAndLeavesThePoolToTheLoopsThatItAsksFor) {
    WorkerPool pool(4);
    const std::thread::id caller = std::this_thread::get_id();
    for (const bool inOrder : {false, true}) {
        std::vector<std::thread::id> outer;
        std::vector<std::size_t> ends;
        std::atomic<int> innerElsewhere = 0;
        const auto work = [&](std::size_t first, std::size_t end, std::size_t share) {
            outer.push_back(std::this_thread::get_id());
            EXPECT_EQ(std::tuple(first, end, share), std::tuple(0U, 100U, 0U));
            // Each inner share waits for all to have begun, which only the pool's threads together can do.
            std::atomic<int> begun = 0;
            pool.ForShares(4, 4, [&](std::size_t, std::size_t, std::size_t) {
                ++begun;
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (begun < 4 && std::chrono::steady_clock::now() < until)
                    std::this_thread::yield();
                innerElsewhere += std::this_thread::get_id() != caller;
            });
            EXPECT_EQ(begun, 4);
        };
        if (inOrder)
            pool.ForSharesInOrder(100, 1, work, [&](std::size_t end) { ends.push_back(end); });
        else
            pool.ForShares(100, 1, work);
        EXPECT_EQ(outer, std::vector<std::thread::id>{caller}) << inOrder;
        EXPECT_EQ(innerElsewhere, 3) << inOrder;
        EXPECT_EQ(ends, inOrder ? std::vector<std::size_t>{100} : std::vector<std::size_t>{}) << inOrder;
    }
}

// The caller goes on with the leading items while the threads work on: it may read only what is done.
TEST(WorkerPool, TellsTheCallerInOrderHowFarTheItemsAreDone) {
    for (const int threads : {1, 2, 3, 8}) {
        WorkerPool pool(threads);
        for (const std::size_t count : {0UL, 1UL, 5UL, 1000UL}) {
            std::vector<std::atomic<bool>> done(count);
            std::vector<std::size_t> ends;
            bool allDoneBefore = true;
            pool.ForSharesInOrder(
                count, 16,
                [&](std::size_t first, std::size_t end, std::size_t) {
                    for (std::size_t item = first; item < end; ++item)
                        done[item] = true;
                },
                [&](std::size_t end) {
                    ends.push_back(end);
                    for (std::size_t item = 0; item < end; ++item)
                        allDoneBefore = allDoneBefore && done[item];
                });
            EXPECT_TRUE(allDoneBefore) << threads << " " << count;
            ASSERT_FALSE(ends.empty());
            EXPECT_EQ(ends.back(), count);
            EXPECT_TRUE(std::ranges::is_sorted(ends));
            EXPECT_TRUE(std::ranges::all_of(done, [](const std::atomic<bool>& item) { return item.load(); }));
        }
    }
}

// The later shares wait for what the caller does once the earlier ones are done, as a loop that makes items and then
// hands each share's items on does: had the caller taken one of the later shares, it would have waited for itself.
TEST(WorkerPool, LeavesTheSharesThatWaitForTheCallerToTheThreads) {
    constexpr std::size_t earlier = 24;
    constexpr std::size_t shareCount = 2 * earlier;
    for (const int threads : {1, 2, 8}) {
        WorkerPool pool(threads);
        const std::thread::id caller = std::this_thread::get_id();
        for (int round = 0; round < 200; ++round) {
            std::atomic<std::size_t> told = 0;
            std::atomic<bool> callerWaited = false;
            std::vector<std::atomic<int>> timesWorked(shareCount);
            pool.ForSharesInOrder(
                shareCount, shareCount,
                [&](std::size_t first, std::size_t end, std::size_t share) {
                    ASSERT_EQ(end, first + 1);
                    ++timesWorked[share];
                    if (share < earlier)
                        return;
                    if (std::this_thread::get_id() == caller) {
                        callerWaited = callerWaited || told.load() < earlier;
                        return;
                    }
                    while (told.load() < earlier)
                        std::this_thread::yield();
                },
                [&](std::size_t end) { told = std::max(told.load(), end); }, earlier);
            ASSERT_FALSE(callerWaited) << threads << " threads, round " << round;
            ASSERT_EQ(told.load(), shareCount);
            ASSERT_TRUE(std::ranges::all_of(timesWorked, [](const std::atomic<int>& times) { return times == 1; }))
                << threads << " threads, round " << round;
        }
    }
}

TEST(WorkerPool, TellsNothingFromAFailingShareOnAndThrowsItsException) {
    WorkerPool pool(4);
    std::size_t furthest = 0;
    try {
        pool.ForSharesInOrder(
            100, 10,
            [](std::size_t, std::size_t, std::size_t share) {
                if (share == 3 || share == 8)
                    throw std::runtime_error("share " + std::to_string(share));
            },
            [&](std::size_t end) { furthest = std::max(furthest, end); });
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "share 3");
    }
    EXPECT_LE(furthest, 30U);
    // What the caller throws comes out once the threads have left the shares, and the pool works on.
    std::atomic<int> items = 0;
    EXPECT_THROW(pool.ForSharesInOrder(
                     1000, 20, [&](std::size_t first, std::size_t end, std::size_t) { items += int(end - first); },
                     [](std::size_t) { throw std::logic_error("caller"); }),
                 std::logic_error);
    items = 0;
    pool.ForShares(50, 4, [&](std::size_t first, std::size_t end, std::size_t) { items += int(end - first); });
    EXPECT_EQ(items, 50);
}

TEST(WorkerPool, ThreadsThatComeLateForTheLastRoundLeaveWithoutWork) {
    // A thread that wakes for a round once it is over may look at the leaving flag just before the pool's end sets it,
    // and then read the state that the end leaves: it must find no share there, and still leave. Many pools that end
    // right after a round, which crashed about every other run of 300 when the end's state was open.
    for (int pool = 0; pool < 1000; ++pool) {
        std::atomic<int> items = 0;
        {
            WorkerPool threads(8);
            threads.ForShares(2, 2,
                              [&](std::size_t first, std::size_t end, std::size_t) { items += int(end - first); });
        }
        ASSERT_EQ(items, 2) << "pool " << pool;
    }
}

TEST(WorkerPool, EveryThreadSeesTheCallersStopRequest) {
    WorkerPool pool(4);
    const auto pendingInShares = [&pool] {
        std::vector<char> pending(8, 2);
        pool.ForShares(8, 8,
                       [&](std::size_t, std::size_t, std::size_t share) { pending[share] = StopRequest::Pending(); });
        return pending;
    };
    EXPECT_EQ(pendingInShares(), std::vector<char>(8, false));
    SharedValue stop(true);
    {
        const StopRequest::Scope stoppable(stop);
        EXPECT_EQ(pendingInShares(), std::vector<char>(8, true));
    }
    EXPECT_EQ(pendingInShares(), std::vector<char>(8, false));
}

// Code that a share runs may itself ask for shares: the pool is busy then, and it must neither hang nor let the inner
// round's shares mix with the outer one's.
TEST(WorkerPool, AShareThatAsksForSharesWorksThemItselfInOrder) {
    WorkerPool pool(4);
    std::vector<std::vector<std::size_t>> inner(8);
    std::vector<int> innerThreads(8);
    pool.ForShares(8, 8, [&](std::size_t, std::size_t, std::size_t share) {
        const std::thread::id outer = std::this_thread::get_id();
        pool.ForShares(100, 4, [&](std::size_t first, std::size_t end, std::size_t innerShare) {
            innerThreads[share] += std::this_thread::get_id() != outer;
            for (std::size_t item = first; item < end; ++item)
                inner[share].push_back(item + 1000 * innerShare);
        });
    });
    std::vector<std::size_t> expected;
    for (std::size_t share = 0; share < 4; ++share) {
        for (std::size_t item = 25 * share; item < 25 * (share + 1); ++item)
            expected.push_back(item + 1000 * share);
    }
    for (std::size_t share = 0; share < 8; ++share) {
        EXPECT_EQ(inner[share], expected) << share;
        EXPECT_EQ(innerThreads[share], 0) << share;
    }
}

TEST(WorkerPool, SharesOutOnThePoolInScopeInSharesOfAtLeastTheFewestItems) {
    struct Case {
        int threads;
        std::size_t count;
        std::size_t fewest;
        std::size_t shares;
    };
    // Eight threads would take 48 shares, six each; alone, or with too few items for two shares, there is one.
    for (const auto& [threads, count, fewest, shares] : {Case{0, 1000, 10, 1},
                                                         {1, 1000, 10, 1},
                                                         {8, 1000, 10, 48},
                                                         {8, 1000, 100, 10},
                                                         {8, 150, 100, 1},
                                                         {8, 0, 100, 1},
                                                         {8, 7, 0, 7}}) {
        std::optional<WorkerPool> pool;
        std::optional<WorkerPool::Scope> scope;
        if (threads > 0) {
            pool.emplace(threads);
            scope.emplace(&*pool);
        }
        std::vector<int> timesSeen(count);
        std::vector<std::size_t> sizes;
        std::mutex sizesLock;
        WorkerPool::ForSharesOfCurrent(count, fewest, [&](std::size_t first, std::size_t end, std::size_t) {
            for (std::size_t item = first; item < end; ++item)
                ++timesSeen[item];
            const std::lock_guard lock(sizesLock);
            sizes.push_back(end - first);
        });
        EXPECT_EQ(std::ranges::count(timesSeen, 1), std::ssize(timesSeen)) << threads << " " << count;
        EXPECT_EQ(sizes.size(), shares) << threads << " " << count << " " << fewest;
        if (shares > 1) {
            EXPECT_GE(std::ranges::min(sizes), fewest);
        }
    }
}

} // namespace

TEST(WorkerPool, AKeptPoolServesTheNextCalculationOfItsSizeOnly) {
    auto pool = WorkerPool::Reuse(3);
    WorkerPool* const first = pool.get();
    WorkerPool::Keep(std::move(pool));
    pool = WorkerPool::Reuse(3);
    EXPECT_EQ(pool.get(), first);
    // Taken, it is no longer kept.
    EXPECT_NE(WorkerPool::Reuse(3).get(), first);

    WorkerPool::Keep(std::move(pool));
    pool = WorkerPool::Reuse(4);
    EXPECT_EQ(pool->Size(), 4);
    std::vector<int> seen(100);
    pool->ForShares(seen.size(), 8, [&](std::size_t begin, std::size_t end, std::size_t) {
        for (std::size_t item = begin; item < end; ++item)
            ++seen[item];
    });
    EXPECT_EQ(std::ranges::count(seen, 1), 100);
    WorkerPool::Keep(nullptr);
}
