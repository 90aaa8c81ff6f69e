#include "engine/base/Lockable.h"
#include "engine/base/ParvoBase.h"
#include "engine/base/Tester.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

TEST(Logging, IndentsEachLineByItsLevel) {
    const std::pair<int, const char*> cases[] = {{0, ""}, {1, "|"}, {2, "|-"}, {3, "| |"}, {4, "| |-"}, {5, "| | |"}};
    for (const auto& [level, indent] : cases) {
        Logging log;
        log.IndentIncrease(level);
        log << 7 << "b\n"
            << "c";
        EXPECT_EQ(log.GetText(), std::string(indent) + "7b\n" + indent + "c");
        EXPECT_EQ(log.IndentDecrease(3), level >= 3);
    }
}

TEST(Logging, WritesNumbersWithAPointAndPointersWhole) {
    const DecimalCommaLocale german;
    Logging log;
    log << 2.5 << " " << 0.25F << " " << -1234567 << " " << true << " " << reinterpret_cast<void*>(0x100000001);
    EXPECT_EQ(log.GetText(), "2.500000 0.250000 -1234567 1 4294967297");
}

TEST(Logging, ADisabledLogIgnoresEverything) {
    Logging log;
    log.Disable();
    log << "lost";
    log.SetOutput(false);
    EXPECT_FALSE(log.IndentIncrease(2));
    log.Enable();
    log << "kept";
    EXPECT_EQ(log.GetText(), "kept");
}

TEST(Logging, WriteThroughLeavesNothingBehind) {
    Logging log;
    std::ostringstream stream;
    log << "early ";
    log.LogStraightToStream(&stream);
    log.SetOutput(false);
    log << "silenced";
    EXPECT_EQ(stream.str(), "early ");
    EXPECT_EQ(log.GetText(), "");
}

TEST(Logging, KeepsItsLastMegabyteWholeUnderConcurrentWriters) {
    Logging log;
    std::string line(1024, 'x');
    line.back() = '\n';
    {
        std::vector<std::jthread> writers;
        for (int writer = 0; writer < 4; ++writer) {
            writers.emplace_back([&] {
                for (int count = 0; count < 1000; ++count)
                    log << line;
            });
        }
    }
    const std::string text = log.GetText();
    EXPECT_EQ(text.size(), Logging::maxKeptBytes);
    EXPECT_EQ(std::ranges::count(text, '\n'), 1024);
}

TEST(ParvoBase, KnowsTheProgramsFolder) {
    std::string folder;
    ASSERT_TRUE(ParvoBase::GetLocalAddress(folder));
    EXPECT_EQ(folder, ProgramFolder().string() + "/");
}

TEST(Lockable, BelongsToOneThreadUntilEveryLevelIsReleased) {
    Lockable lock;
    const auto onAnotherThread = [](auto call) { return std::async(std::launch::async, call).get(); };
    lock.lock();
    lock.lock();
    EXPECT_FALSE(lock.isLocked());
    EXPECT_FALSE(onAnotherThread([&] { return lock.unlock(); }));
    EXPECT_FALSE(onAnotherThread([&] { return Lockable(lock).isLocked(); }));
    EXPECT_TRUE(lock.unlock());
    EXPECT_TRUE(onAnotherThread([&] { return lock.isLocked() && !lock.lock(false); }));

    auto waiter = std::async(std::launch::async, [&] { return lock.waitForUnlock(); });
    EXPECT_TRUE(lock.unlock());
    EXPECT_TRUE(waiter.get());
    EXPECT_FALSE(lock.unlock());
}

// Threads that meet the lock held sleep until it is released: every increment made under it must survive, each thread
// taking it at two levels, and none may find another inside.
TEST(Lockable, LetsOneThreadInAtATimeUnderContention) {
    constexpr int threadCount = 6;
    constexpr int rounds = 20000;
    Lockable lock;
    long total = 0;
    std::atomic<int> inside = 0;
    std::atomic<bool> overlapped = false;
    {
        std::vector<std::jthread> threads;
        for (int thread = 0; thread < threadCount; ++thread) {
            threads.emplace_back([&] {
                for (int round = 0; round < rounds; ++round) {
                    const std::lock_guard outer(lock);
                    const std::lock_guard inner(lock);
                    if (inside.fetch_add(1, std::memory_order_relaxed) != 0)
                        overlapped = true;
                    total = total + 1;
                    inside.fetch_sub(1, std::memory_order_relaxed);
                }
            });
        }
    }
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(total, long{threadCount} * rounds);
    EXPECT_FALSE(lock.isLocked());
    EXPECT_TRUE(lock.lock(false));
    EXPECT_TRUE(lock.unlock());
}

TEST(Tester, ReportsWhatACheckThrows) {
    const auto outputOf = [](const std::function<bool(int, char**)>& check) {
        char program[] = "check";
        char* arguments[] = {program};
        ParvoBase::statusLog_p().ClearLog();
        testing::internal::CaptureStdout();
        const bool passed = Tester().Run(check, 1, arguments);
        return (passed ? "passed " : "") + testing::internal::GetCapturedStdout();
    };
    EXPECT_EQ(outputOf([](int, char**) { return true; }),
              "passed testing binary file: check start\ntestCount=0\ntesting binary file: check finish\n");
    EXPECT_EQ(outputOf([](int, char**) -> bool { throw 7; }), "testing binary file: check start\nexception: int = 7\n");
    EXPECT_TRUE(outputOf([](int, char**) -> bool {
                    throw std::bad_cast();
                }).ends_with("Test FAIL: Default comment: exception: bad_cast\n\n"));
}
