#include "engine/base/HeapReserve.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr std::size_t megabyte = std::size_t{1} << 20;

[[maybe_unused]] std::size_t ResidentBytes() {
    std::size_t pages = 0;
    std::size_t resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

#ifdef MADV_POPULATE_WRITE
bool KernelFillsIn() {
    void* probe = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED)
        return false;
    const bool fills = madvise(probe, 4096, MADV_POPULATE_WRITE) == 0;
    munmap(probe, 4096);
    return fills;
}
#endif

/// What the heap holds in memory, in all its pages and in huge ones.
struct HeapPages {
    std::size_t residentBytes = 0;
    std::size_t hugeBytes = 0;
};

[[maybe_unused]] HeapPages HeapPagesNow() {
    HeapPages pages;
    std::ifstream maps("/proc/self/smaps");
    bool inHeap = false;
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        // A line that begins a mapping names its range first, and the heap last.
        if (first.find('-') != std::string::npos && first.back() != ':') {
            inHeap = line.ends_with("[heap]");
            continue;
        }
        std::size_t kilobytes = 0;
        fields >> kilobytes;
        if (inHeap && first == "Rss:")
            pages.residentBytes += kilobytes * 1024;
        else if (inHeap && first == "AnonHugePages:")
            pages.hugeBytes += kilobytes * 1024;
    }
    return pages;
}

/// The resident bytes once they reach `bytes`, or after ten seconds.
std::size_t WaitFor(std::size_t bytes) {
    for (int wait = 0; wait < 200 && ResidentBytes() < bytes; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return ResidentBytes();
}

} // namespace

// Preparing faults in the pages that the heap hands out next, and those that it has handed out already: what the
// program wrote there must stay as it was.
TEST(HeapReserve, GivesMemoryWithoutChangingWhatTheHeapHolds) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the heap is reserved only with glibc's allocator";
#else
    ReserveHeapForCalculations();
    // Blocks of 256 kB come from the reserved stretch, below the size that gets a mapping of its own.
    constexpr std::size_t words = 256 * 1024 / sizeof(std::uint64_t);
    std::vector<std::unique_ptr<std::uint64_t[]>> blocks;
    for (std::uint64_t block = 0; block < 64; ++block) {
        blocks.push_back(std::make_unique_for_overwrite<std::uint64_t[]>(words));
        for (std::size_t word = 0; word < words; ++word)
            blocks.back()[word] = block * words + word + 1;
    }
    const std::size_t before = ResidentBytes();

    PrepareHeap(96 * megabyte, 3);

    // 16 MB were in use, so at least 64 MB more are resident now.
    EXPECT_GE(ResidentBytes(), before + 64 * megabyte);
    std::size_t changed = 0;
    for (std::uint64_t block = 0; block < blocks.size(); ++block) {
        for (std::size_t word = 0; word < words; ++word)
            changed += blocks[block][word] != block * words + word + 1;
    }
    EXPECT_EQ(changed, 0U);
#endif
}

// Pages of 4 kB cost the preparation, and a calculation that faults them in, many times what huge pages do for the
// same memory: what is made ready next to the heap's start must be huge pages alone, including where the heap wrote
// as it set the stretch aside, and where the stretch began within a huge page.
TEST(HeapReserve, MakesReadyHugePagesAlone) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the heap is reserved only with glibc's allocator";
#else
    ReserveHeapForCalculations();
    const HeapPages before = HeapPagesNow();
    PrepareHeap(16 * megabyte, 1);
    const HeapPages after = HeapPagesNow();
    if (after.hugeBytes < before.hugeBytes + 8 * megabyte)
        GTEST_SKIP() << "the kernel gives the heap no huge pages, or another test has made its memory ready";
    const std::size_t smallBefore = before.residentBytes - before.hugeBytes;
    const std::size_t smallAfter = after.residentBytes - after.hugeBytes;
    // The heap may touch a page or two of its own meanwhile.
    EXPECT_LE(smallAfter, smallBefore + 64 * 1024);
    EXPECT_GE(after.hugeBytes, before.hugeBytes + 14 * megabyte);
#endif
}

/// The preparation in the background, which goes on only where the kernel fills memory in on request.
class HeapFilledIn : public testing::Test {
protected:
    void SetUp() override {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) ||                            \
    !defined(MADV_POPULATE_WRITE)
        GTEST_SKIP() << "the heap is reserved only with glibc's allocator, and filled in only by a kernel that can";
#else
        ReserveHeapForCalculations();
        if (!KernelFillsIn())
            GTEST_SKIP() << "the kernel cannot fill memory in on request";
#endif
    }
};

// A program makes a little ready while it waits, and the rest once it knows what its work takes: the second request
// must go on where the first left off.
TEST_F(HeapFilledIn, AskedAgainForMoreGoesOn) {
    // Another test of this program may have made the first 96 MB ready already; the stretch begins with the heap.
    PrepareHeapInBackground(64 * megabyte, 2);
    WaitFor(64 * megabyte);
    PrepareHeapInBackground(256 * megabyte, 2);
    EXPECT_GE(WaitFor(256 * megabyte), 240 * megabyte);
    // Once a calculation begins, nothing more is made ready.
    EndHeapPreparation();
    const std::size_t ended = WaitFor(0);
    PrepareHeapInBackground(400 * megabyte, 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LT(ResidentBytes(), ended + 8 * megabyte);
}

// A calculation on several threads leaves processors idle, and the preparation goes on there up to what was asked:
// what it has not touched, the calculation's threads would fault in behind the heap's lock. One on a single thread has
// its processor to itself, and the preparation ends.
TEST_F(HeapFilledIn, GoesOnBesideACalculationOfSeveralThreadsAlone) {
    // Memory that another test of this program made ready would pass the checks below, whatever this one does.
    if (ResidentBytes() >= 128 * megabyte)
        GTEST_SKIP() << "another test of this program has made the memory ready already";
    PrepareHeapInBackground(32 * megabyte, 2);
    WaitFor(32 * megabyte);
    // Asked again once the work has come, and the calculation begins at once.
    PrepareHeapInBackground(256 * megabyte, 2);
    HeapPreparationMeetsCalculation(8);
    EXPECT_GE(WaitFor(256 * megabyte), 240 * megabyte);

    // Another calculation, on one thread, ends it.
    PrepareHeapInBackground(512 * megabyte, 2);
    HeapPreparationMeetsCalculation(1);
    const std::size_t ended = WaitFor(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LT(ResidentBytes(), ended + 8 * megabyte);
    EXPECT_LT(ResidentBytes(), 500 * megabyte);
}
