#include "app/heatmap/Parallel.h"

#include "protocol/UsableCores.h"

#include <atomic>
#include <thread>
#include <vector>

bool ParallelFor(int count, const std::function<void(int)>& work, const CancelCheck& cancelled) {
    // Each piece may hold a lattice of some megabytes, so a machine with very many processors doesn't use them all.
    constexpr int kMostThreads = 8;
    std::atomic<int> next = 0;
    const auto doOne = [&] {
        const int index = next++;
        if (index < count)
            work(index);
        return index < count;
    };

    std::vector<std::jthread> helpers;
    for (int thread = 1; thread < std::min({UsableCores(), kMostThreads, count}); ++thread) {
        helpers.emplace_back([&] {
            while (doOne()) {
            }
        });
    }
    do {
        if (cancelled && cancelled()) {
            next = count;
            return false;
        }
    } while (doOne());
    return true;
}
