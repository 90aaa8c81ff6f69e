#include "engine/base/KeptThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <set>
#include <system_error>
#include <thread>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;

TEST(KeptThread, RunsTheWorkOnAnotherThreadAndJoinWaitsForItsEnd) {
    KeptThread thread;
    EXPECT_FALSE(thread.joinable());
    std::thread::id ranOn;
    bool ended = false;
    thread.Start([&] {
        std::this_thread::sleep_for(20ms);
        ranOn = std::this_thread::get_id();
        ended = true;
    });
    EXPECT_TRUE(thread.joinable());
    thread.join();
    EXPECT_FALSE(thread.joinable());
    EXPECT_TRUE(ended);
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(KeptThread, GivesTheThreadsOfEndedWorkToTheNextAndMakesMoreWhenAllAreBusy) {
    // Two at once must run on two threads; held open, so that neither can end before the other has started. The
    // kernel's numbers of threads, unlike the library's, are not handed out again soon after a thread ends.
    std::promise<void> open;
    const std::shared_future<void> opened = open.get_future().share();
    pid_t first = 0;
    pid_t second = 0;
    KeptThread one;
    KeptThread two;
    one.Start([&] {
        first = gettid();
        opened.wait();
    });
    two.Start([&] {
        second = gettid();
        opened.wait();
    });
    open.set_value();
    one.join();
    two.join();
    EXPECT_NE(first, second);

    // Afterwards no new thread is needed: each later work runs on one of those two.
    for (int turn = 0; turn < 4; ++turn) {
        pid_t later = 0;
        KeptThread again;
        again.Start([&] { later = gettid(); });
        again.join();
        EXPECT_TRUE(later == first || later == second) << turn;
    }
}

TEST(KeptThread, WaitsForRunningWorkWhenItGoesAndRefusesAJoinWithoutWork) {
    std::atomic<bool> ended = false;
    {
        KeptThread thread;
        thread.Start([&] {
            std::this_thread::sleep_for(20ms);
            ended = true;
        });
    }
    EXPECT_TRUE(ended);

    KeptThread idle;
    EXPECT_THROW(idle.join(), std::system_error);
    // Work that is still running keeps its thread: a second start would lose it.
    std::promise<void> open;
    idle.Start([opened = open.get_future().share()] { opened.wait(); });
    EXPECT_THROW(idle.Start([] {}), std::system_error);
    open.set_value();
    idle.join();
    KeptThread::MakeReady();
    std::thread::id ranOn;
    idle.Start([&] { ranOn = std::this_thread::get_id(); });
    idle.join();
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

} // namespace
