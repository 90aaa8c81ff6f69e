#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>

/// Sleeps for that long, or until `stop` is requested.
inline void SleepUnlessStopped(std::stop_token stop, std::chrono::milliseconds time) {
    std::mutex mutex;
    std::unique_lock lock(mutex);
    std::condition_variable_any().wait_for(lock, stop, time, [] { return false; });
}

/// How long a wait for a device may block before it looks at the stop request again.
inline constexpr int kStopCheckMs = 20;
