#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

/// Threads that stay ready between the sweeps of a grid, so that a step does not pay for starting them.
class SweepTeam {
public:
    /// The caller counts as the first member. Fewer threads result when the system refuses more.
    explicit SweepTeam(int members);
    ~SweepTeam();
    SweepTeam(const SweepTeam&) = delete;
    SweepTeam& operator=(const SweepTeam&) = delete;

    int Size() const { return static_cast<int>(workers.size()) + 1; }
    /// Runs work(member) for every member at once, the caller's share on the calling thread, and returns when all
    /// have finished.
    void Run(const std::function<void(int member)>& work);

private:
    void Serve(int member);

    std::vector<std::thread> workers;
    std::mutex mutex;
    std::condition_variable started;
    std::condition_variable finished;
    const std::function<void(int)>* job = nullptr;
    unsigned long long round = 0;
    int busy = 0;
    bool closing = false;
};
