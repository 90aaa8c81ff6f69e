#include "engine/fdtd/SweepTeam.h"

#include <system_error>

SweepTeam::SweepTeam(int members) {
    for (int member = 1; member < members; ++member) {
        try {
            workers.emplace_back(&SweepTeam::Serve, this, member);
        } catch (const std::system_error&) {
            break;
        }
    }
}

SweepTeam::~SweepTeam() {
    {
        const std::lock_guard lock(mutex);
        closing = true;
    }
    started.notify_all();
    for (std::thread& worker : workers)
        worker.join();
}

void SweepTeam::Run(const std::function<void(int member)>& work) {
    {
        const std::lock_guard lock(mutex);
        job = &work;
        busy = static_cast<int>(workers.size());
        ++round;
    }
    started.notify_all();
    work(0);
    std::unique_lock lock(mutex);
    finished.wait(lock, [this] { return busy == 0; });
    job = nullptr;
}

void SweepTeam::Serve(int member) {
    unsigned long long seen = 0;
    for (;;) {
        const std::function<void(int)>* work = nullptr;
        {
            std::unique_lock lock(mutex);
            started.wait(lock, [&] { return closing || round != seen; });
            if (closing)
                return;
            seen = round;
            work = job;
        }
        (*work)(member);
        const std::lock_guard lock(mutex);
        if (--busy == 0)
            finished.notify_one();
    }
}
