#include "engine/base/HeapReserve.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

bool reserved = false;

/// The thread that prepares the heap, until it is joined. Both outlive objects of static lifetime, so that the program
/// may end while it works.
std::mutex& PreparingLock() {
    static auto* const lock = new std::mutex;
    return *lock;
}
std::thread& Preparing() {
    static auto* const thread = new std::thread;
    return *thread;
}

/// Blocks of this size come from the heap, below the threshold for blocks of their own.
constexpr std::size_t blockBytes = std::size_t{4} << 20;

/// Raised when a calculation is about to begin: what has not been touched by then is left to it.
std::atomic<bool> enough = false;

/// Takes blocks and touches every page of each, until the thread's share is done or a calculation begins.
std::vector<char*> TouchShare(std::size_t bytes) {
    const auto pageSize = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::vector<char*> blocks;
    blocks.reserve(bytes / blockBytes + 1);
    for (std::size_t taken = 0; taken < bytes && !enough; taken += blockBytes) {
        auto* block = static_cast<char*>(std::malloc(blockBytes));
        if (!block)
            break;
        blocks.push_back(block);
        for (std::size_t offset = 0; offset < blockBytes; offset += pageSize)
            static_cast<volatile char*>(block)[offset] = 0;
    }
    return blocks;
}

void Prepare(std::size_t bytes, int threads) {
    const std::size_t share = bytes / static_cast<std::size_t>(threads);
    std::vector<std::vector<char*>> blocks(static_cast<std::size_t>(threads));
    std::vector<std::thread> helpers;
    try {
        for (std::size_t helper = 1; helper < blocks.size(); ++helper)
            helpers.emplace_back([&blocks, helper, share] { blocks[helper] = TouchShare(share); });
    } catch (const std::system_error&) {
        // Then fewer threads touch less; the calculation faults in the rest.
    }
    blocks.front() = TouchShare(share);
    for (std::thread& helper : helpers)
        helper.join();
    // Given back, the blocks join into free memory that the heap keeps.
    for (const std::vector<char*>& ofThread : blocks) {
        for (char* block : ofThread)
            std::free(block);
    }
}

} // namespace

void ReserveHeapForCalculations() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    constexpr int megabyte = 1 << 20;
    constexpr int reserveBytes = 512 * megabyte;

    if (std::exchange(reserved, true))
        return;

    // The calculation's thread and its larger blocks must draw on the main heap too.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 32 * megabyte);
    mallopt(M_TRIM_THRESHOLD, 2 * reserveBytes);

    // The heap grows by the padding with the first request that it cannot meet.
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = (reinterpret_cast<std::uintptr_t>(sbrk(0)) + pageSize - 1) / pageSize * pageSize;
    mallopt(M_TOP_PAD, reserveBytes);
    void* volatile request = std::malloc(4 * megabyte);
    mallopt(M_TOP_PAD, 2 * megabyte);
    std::free(request);

    if (const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0)); end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#endif
}

void PrepareHeapInBackground(std::size_t bytes, int threads) {
    static bool asked = false;
    const std::lock_guard lock(PreparingLock());
    if (!reserved || std::exchange(asked, true))
        return;
    try {
        Preparing() = std::thread(Prepare, bytes, std::max(threads, 1));
    } catch (const std::system_error&) {
        // Then the calculations fault their memory in themselves.
    }
}

void EndHeapPreparation() {
    enough = true;
    const std::lock_guard lock(PreparingLock());
    if (Preparing().joinable())
        Preparing().join();
}
