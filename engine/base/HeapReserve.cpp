#include "engine/base/HeapReserve.h"

#include "engine/base/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

bool reserved = false;

/// The stretch of address space set aside for the heap: the heap hands it out from its start up.
char* reserveStart = nullptr;
std::size_t reserveBytes = 0;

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

/// The size of the kernel's huge pages on the processors that the program is built for.
constexpr std::uintptr_t hugePageBytes = std::uintptr_t{2} << 20;

/// Blocks of this size come from the heap, below the threshold for blocks of their own.
constexpr std::size_t blockBytes = std::size_t{4} << 20;

/// Raised when the preparation is to end, mostly as a calculation begins: what has not been touched by then is left to
/// it.
std::atomic<bool> enough = false;

/// Whether the kernel fills the stretch in on request, so that the preparing thread holds no memory of the heap's.
bool kernelPopulates = false;

/// Raised once the program works beside the preparation, as a server does while it builds the scene of its first
/// system; from then on the threads that have the kernel fill memory in take only processors that would otherwise
/// stand idle. The scheduler had started a preparing thread on the processor of the thread that builds the scene, and
/// the two then took turns of several milliseconds. Threads that touch blocks themselves stay as they are, as a
/// calculation waits for them to give the blocks back.
std::atomic<bool> besideWork = false;

/// Called between two steps of a preparing thread's share: `background` where no one waits for the thread.
void StandBackIfAsked(bool background) {
    thread_local bool standingBack = false;
    if (!background || standingBack || !besideWork.load(std::memory_order_relaxed))
        return;
    standingBack = true;
    const sched_param none{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &none);
}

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

/// Runs `work(thread)` for each of `threads` threads, this one among them, on a pool of that many.
template <typename Work>
void OnThreads(int threads, const Work& work) {
    // When the system refuses a thread, fewer threads touch less, and the calculation faults in the rest.
    WorkerPool pool(threads);
    const auto count = static_cast<std::size_t>(std::max(threads, 1));
    pool.ForShares(count, count, [&work](std::size_t first, std::size_t end, std::size_t) {
        for (std::size_t thread = first; thread < end; ++thread)
            work(static_cast<int>(thread));
    });
}

#ifdef MADV_POPULATE_WRITE

/// One huge page at a time, so that a calculation that begins waits for one at most.
constexpr std::size_t populatedStep = hugePageBytes;

/// Has the kernel give memory to the reserved stretch from `from` bytes up to `to`, lowest first, as the heap will use
/// them. Nothing is written, so the heap may hand out and fill those pages meanwhile, and what it has already filled is
/// passed over. Returns false where the kernel cannot do this.
bool Populate(std::size_t from, std::size_t to, int threads, bool background = false) {
    // Steps begin on huge-page boundaries, each faulting in one.
    const auto start = reinterpret_cast<std::uintptr_t>(reserveStart);
    const std::uintptr_t end = start + std::min(to, reserveBytes);
    std::atomic<std::uintptr_t> next = (start + from) / populatedStep * populatedStep;
    std::atomic<bool> unsupported = false;
    OnThreads(threads, [&](int) {
        for (std::uintptr_t step = next.fetch_add(populatedStep); step < end && !enough && !unsupported;
             step = next.fetch_add(populatedStep)) {
            StandBackIfAsked(background);
            const std::uintptr_t first = std::max(step, start);
            if (madvise(reinterpret_cast<void*>(first), std::min(step + populatedStep, end) - first,
                        MADV_POPULATE_WRITE) != 0) {
                // An older kernel does not know the request; out of memory, the calculation will find out itself.
                unsupported = unsupported || errno == EINVAL;
                break;
            }
        }
    });
    return !unsupported;
}

bool KernelPopulates() {
    // A kernel that does not know the request refuses it whatever the length; an empty range is done at once.
    return madvise(reserveStart, 0, MADV_POPULATE_WRITE) == 0;
}

#else

bool Populate(std::size_t, std::size_t, int, bool = false) {
    return false;
}

bool KernelPopulates() {
    return false;
}

#endif

void Prepare(std::size_t bytes, int threads) {
    if (Populate(0, bytes, threads))
        return;
    // Else blocks taken from the heap are touched, and only given back at the end: the heap hands out fresh pages
    // above them meanwhile.
    const std::size_t share = bytes / static_cast<std::size_t>(threads);
    std::vector<std::vector<char*>> blocks(static_cast<std::size_t>(threads));
    OnThreads(threads, [&blocks, share](int thread) { blocks[static_cast<std::size_t>(thread)] = TouchShare(share); });
    // Given back, the blocks join into free memory that the heap keeps.
    for (const std::vector<char*>& ofThread : blocks) {
        for (char* block : ofThread)
            std::free(block);
    }
}

/// What the background preparation has been asked for so far, and what it has done, both counted from the start of
/// the stretch; guarded by PreparingLock().
std::size_t askedBytes = 0;
std::size_t preparedBytes = 0;
int preparingThreadCount = 1;
/// Whether the preparing thread is still at work.
bool preparing = false;

/// The preparing thread's work: where the kernel fills memory in, it goes on for as long as more is asked before it
/// is done; else it touches what it was first asked for.
void PrepareInBackground() {
    if (!kernelPopulates) {
        std::size_t bytes = 0;
        int threads = 1;
        {
            const std::lock_guard lock(PreparingLock());
            bytes = askedBytes;
            threads = preparingThreadCount;
        }
        Prepare(bytes, threads);
        const std::lock_guard lock(PreparingLock());
        preparing = false;
        return;
    }
    for (;;) {
        std::size_t from = 0;
        std::size_t to = 0;
        int threads = 1;
        {
            const std::lock_guard lock(PreparingLock());
            if (preparedBytes >= askedBytes || enough) {
                preparing = false;
                return;
            }
            from = preparedBytes;
            to = askedBytes;
            threads = preparingThreadCount;
        }
        Populate(from, to, threads, true);
        const std::lock_guard lock(PreparingLock());
        preparedBytes = std::max(preparedBytes, to);
    }
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

/// The kernel backs a stretch with huge pages only where it covers a whole aligned one that has no pages yet: where
/// it does not, it faults pages of 4 kB in one by one, and in a virtual machine each of those took about as long as
/// clearing a tenth of a huge page. The heap hands out the start of the stretch first, to the scene or to the
/// preparation, which spent up to half of the time before a client's message came on such pages. They were the pages
/// below the first boundary, as the stretch began anywhere within a huge page, and the huge page where the request
/// that made the stretch ended: the heap had written the size of its top there before the stretch was marked.
/// So the heap's next block, cut from the start of its top at `top`, is made to reach to the first boundary above
/// `written`, and is never used: nothing of it but its header is touched, so it takes no memory. Returns where the
/// heap hands out from now, or 0 where the heap did not behave as expected.
std::uintptr_t SkipToHugePage(std::uintptr_t top, std::uintptr_t written) {
    // Kept, so that the block is never taken for lost.
    static void* skipped = nullptr;
    // A block of the heap begins two words before what it hands out, with its size in the second.
    constexpr std::uintptr_t header = 2 * sizeof(std::size_t);
    const std::uintptr_t block = top - header;
    const std::uintptr_t boundary = (std::max(block, written) / hugePageBytes + 1) * hugePageBytes;
    // A request for so many bytes gets a block of `boundary - block`, which keeps the first word of the next block.
    skipped = std::malloc(boundary - block - sizeof(std::size_t));
    if (reinterpret_cast<std::uintptr_t>(skipped) == top)
        return boundary;
    // It came from elsewhere: the stretch stays as it is.
    std::free(std::exchange(skipped, nullptr));
    return 0;
}

#endif

} // namespace

void ReserveHeapForCalculations() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    constexpr int megabyte = 1 << 20;
    constexpr int requestedBytes = 512 * megabyte;

    if (std::exchange(reserved, true))
        return;

    // The calculation's thread and its larger blocks must draw on the main heap too.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 32 * megabyte);
    mallopt(M_TRIM_THRESHOLD, 2 * requestedBytes);

    // The heap grows by the padding with the first request that it cannot meet.
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = (reinterpret_cast<std::uintptr_t>(sbrk(0)) + pageSize - 1) / pageSize * pageSize;
    mallopt(M_TOP_PAD, requestedBytes);
    constexpr std::size_t requestBytes = 4 * megabyte;
    void* volatile request = std::malloc(requestBytes);
    const auto top = reinterpret_cast<std::uintptr_t>(static_cast<void*>(request));
    mallopt(M_TOP_PAD, 2 * megabyte);
    std::free(request);

    if (const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0)); end > start) {
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
        // The block reached into the new stretch only if the heap cut it from its top, and then gave it back there.
        const std::uintptr_t handedOutFrom =
            top != 0 && top + requestBytes > start ? SkipToHugePage(top, top + requestBytes) : 0;
        reserveStart = reinterpret_cast<char*>(std::clamp(handedOutFrom, start, end));
        reserveBytes = end - reinterpret_cast<std::uintptr_t>(reserveStart);
    }
#endif
}

void PrepareHeap(std::size_t bytes, int threads) {
    if (reserveBytes > 0)
        Prepare(bytes, std::max(threads, 1));
}

void PrepareHeapInBackground(std::size_t bytes, int threads) {
    static bool asked = false;
    const std::lock_guard lock(PreparingLock());
    if (!reserved || enough)
        return;
    if (std::exchange(asked, true)) {
        // Asked again, the program has work of its own, which comes first.
        besideWork = true;
        // More for a run that turned out larger: only the kernel can fill it in below what the heap already uses.
        if (!kernelPopulates || bytes <= askedBytes)
            return;
        askedBytes = bytes;
        // A thread that is still at work takes the rest on itself; one that is done is followed by another.
        if (preparing)
            return;
        if (Preparing().joinable())
            Preparing().join();
    } else {
        kernelPopulates = KernelPopulates();
        askedBytes = bytes;
        preparingThreadCount = std::max(threads, 1);
    }
    try {
        Preparing() = std::thread(PrepareInBackground);
        preparing = true;
    } catch (const std::system_error&) {
        // Then the calculations fault their memory in themselves.
    }
}

void HeapPreparationMeetsCalculation(int threads) {
    {
        const std::lock_guard lock(PreparingLock());
        // The calculation's threads allocate behind the heap's one lock, and one that faults a fresh huge page in
        // holds it meanwhile: a run of the office on eight threads took half as long again when the preparation had
        // stopped short of what it asked for. The preparing threads stand back for any other by then, so they only
        // take what the calculation leaves idle. A calculation on one thread has its processor to itself, and touched
        // blocks would only be given back at the end, above which the heap hands out fresh pages meanwhile.
        if (threads > 1 && kernelPopulates && besideWork)
            return;
    }
    EndHeapPreparation();
}

void EndHeapPreparation() {
    enough = true;
    const std::lock_guard lock(PreparingLock());
    // The kernel's thread has nothing to give back, and may finish the huge page that it is on meanwhile: waiting
    // for that took a calculation on many threads a good part of its time.
    if (kernelPopulates)
        return;
    if (Preparing().joinable())
        Preparing().join();
}
