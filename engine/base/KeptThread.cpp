#include "engine/base/KeptThread.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

struct KeptThread::Worker {
    std::mutex mutex;
    std::condition_variable changed;
    std::function<void()> work;
    bool busy = false;

    /// Waits for work for as long as the program runs: a thread left waiting for work needs no ending.
    void Serve() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return static_cast<bool>(work); });
            std::function<void()> now = std::move(work);
            work = nullptr;
            lock.unlock();
            now();
            // Whatever the work held is let go of on this thread before it counts as done.
            now = nullptr;
            lock.lock();
            busy = false;
            changed.notify_all();
        }
    }
};

struct KeptThread::Kept {
    std::mutex lock;
    std::vector<Worker*> workers;
};

KeptThread::Kept& KeptThread::Free() {
    // Never destroyed, so that the program may end while its threads wait.
    static auto* const free = new Kept;
    return *free;
}

KeptThread::~KeptThread() {
    if (joinable())
        join();
}

KeptThread::Worker* KeptThread::NewWorker() {
    auto made = std::make_unique<Worker>();
    std::thread(&Worker::Serve, made.get()).detach();
    return made.release();
}

void KeptThread::Start(std::function<void()> work) {
    if (joinable())
        throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur), "work still running");
    Worker* worker = nullptr;
    {
        const std::lock_guard lock(Free().lock);
        if (!Free().workers.empty()) {
            worker = Free().workers.back();
            Free().workers.pop_back();
        }
    }
    if (!worker)
        worker = NewWorker();
    {
        const std::lock_guard lock(worker->mutex);
        worker->work = std::move(work);
        worker->busy = true;
    }
    worker->changed.notify_all();
    m_worker = worker;
}

void KeptThread::join() {
    Worker* worker = std::exchange(m_worker, nullptr);
    if (!worker)
        throw std::system_error(std::make_error_code(std::errc::invalid_argument), "no work to wait for");
    {
        std::unique_lock lock(worker->mutex);
        worker->changed.wait(lock, [worker] { return !worker->busy; });
    }
    const std::lock_guard lock(Free().lock);
    Free().workers.push_back(worker);
}

void KeptThread::MakeReady() {
    {
        const std::lock_guard lock(Free().lock);
        if (!Free().workers.empty())
            return;
    }
    try {
        Worker* const made = NewWorker();
        const std::lock_guard lock(Free().lock);
        Free().workers.push_back(made);
    } catch (const std::system_error&) {
        // Start makes one when it is needed.
    }
}
