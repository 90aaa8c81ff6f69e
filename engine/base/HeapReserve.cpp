#include "engine/base/HeapReserve.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <ranges>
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

void TouchPages(std::vector<char*>& blocks, int threads) {
    const auto pageSize = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const auto touchShare = [&](std::size_t share) {
        for (std::size_t block = share; block < blocks.size(); block += static_cast<std::size_t>(threads)) {
            for (std::size_t offset = 0; offset < blockBytes; offset += pageSize)
                static_cast<volatile char*>(blocks[block])[offset] = 0;
        }
    };
    std::vector<std::thread> helpers;
    int share = 1;
    try {
        for (; share < threads; ++share)
            helpers.emplace_back(touchShare, static_cast<std::size_t>(share));
    } catch (const std::system_error&) {
        // The shares of the helpers that could not be started are done here.
    }
    for (touchShare(0); share < threads; ++share)
        touchShare(static_cast<std::size_t>(share));
    for (std::thread& helper : helpers)
        helper.join();
}

void Prepare(std::size_t bytes, int threads) {
    // Taken one after the other, the blocks lie in a row at the start of the reserve; given back, they join into
    // free memory that the heap keeps.
    std::vector<char*> blocks;
    blocks.reserve(bytes / blockBytes + 1);
    for (std::size_t taken = 0; taken < bytes; taken += blockBytes) {
        if (void* block = std::malloc(blockBytes))
            blocks.push_back(static_cast<char*>(block));
        else
            break;
    }
    TouchPages(blocks, threads);
    for (char* block : blocks | std::views::reverse)
        std::free(block);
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

void AwaitPreparedHeap() {
    const std::lock_guard lock(PreparingLock());
    if (Preparing().joinable())
        Preparing().join();
}
