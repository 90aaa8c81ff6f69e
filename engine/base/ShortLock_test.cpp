#include "engine/base/ShortLock.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

TEST(ShortLock, ExcludesOtherHoldersUntilReleased) {
    ShortLock lock;
    ASSERT_TRUE(lock.try_lock());
    EXPECT_FALSE(lock.try_lock());
    bool takenElsewhere = true;
    std::thread([&] { takenElsewhere = lock.try_lock(); }).join();
    EXPECT_FALSE(takenElsewhere);
    lock.unlock();
    EXPECT_TRUE(lock.try_lock());
    lock.unlock();
}

// Plain increments of one counter from several threads lose updates unless the lock keeps them apart; the same holds
// for the sequence numbers and tables it guards.
TEST(ShortLock, KeepsThreadsApart) {
    constexpr int threadCount = 4;
    constexpr int rounds = 20000;
    ShortLock lock;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < rounds; ++i) {
                const std::lock_guard guard(lock);
                counter = counter + 1;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, long{threadCount} * rounds);
}
