#include "engine/base/HeapReserve.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

void ReserveHeapForCalculations() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    constexpr int megabyte = 1 << 20;
    constexpr int reserveBytes = 512 * megabyte;

    if (static bool reserved = false; std::exchange(reserved, true))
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
