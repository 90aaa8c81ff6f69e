#include "app/shell/base/HugePages.h"

#include <cstdint>
#include <cstdlib>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

void PreferHugePages() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    constexpr int kHugePageBytes = 2 << 20;
    constexpr int kLargestHeapBlockBytes = 32 << 20; // a larger one still goes back to the system when it is freed
    constexpr int kAdvisedBytes = 256 << 20;         // address space: only what is used of it takes memory

    // Advice holds only for what is mapped already, so the heap is made to grow now, and to keep that size.
    char* const oldEnd = static_cast<char*>(sbrk(0));
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlockBytes);
    mallopt(M_TRIM_THRESHOLD, kAdvisedBytes + kLargestHeapBlockBytes);
    mallopt(M_TOP_PAD, kAdvisedBytes);
    void* volatile block = std::malloc(kHugePageBytes);
    mallopt(M_TOP_PAD, kHugePageBytes);
    std::free(block);

    char* const start = oldEnd + kHugePageBytes - reinterpret_cast<std::uintptr_t>(oldEnd) % kHugePageBytes;
    if (char* const end = static_cast<char*>(sbrk(0)); end > start)
        madvise(start, end - start, MADV_HUGEPAGE);
#endif
}
