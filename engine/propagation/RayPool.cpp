// A run makes and deletes hundreds of thousands of rays, so they come from large blocks.

#include "engine/base/CacheLineApart.h"
#include "engine/base/ShortLock.h"
#include "engine/base/WorkerPool.h"
#include "engine/propagation/BeamPrefetch.h"
#include "engine/propagation/BeamQUICK.h"
#include "engine/propagation/RayMemory.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <utility>

namespace {

/// Changed by the one thread that makes rays outside batches, and by batches as they settle; read before every ray.
std::atomic<std::size_t> raysInUse = 0;

void CountInUse(long change) {
    raysInUse.store(raysInUse.load(std::memory_order_relaxed) + static_cast<std::size_t>(change),
                    std::memory_order_relaxed);
}

// Both are asked before every ray that is made outside a batch.
[[gnu::always_inline]] inline std::size_t& MemoryLimit() {
    constexpr std::size_t largest = std::size_t{4} << 30;
    static std::size_t limit =
        std::min(largest, static_cast<std::size_t>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE) / 4);
    return limit;
}

/// MemoryLimit once it has been asked for, or 0 before: so a ray made outside a batch compares with a plain load, and
/// only the first ray, or one that reaches the limit, takes the way that asks.
constinit std::atomic<std::size_t> knownLimit = 0;

/// Far from the source nearly every ray has two beams to itself: the one that it travels in and the one collecting it.
[[gnu::always_inline]] inline std::size_t BytesInUse() {
    constexpr std::size_t listsOfRay = 48;
    constexpr std::size_t listsOfBeam = 96;
    return raysInUse.load(std::memory_order_relaxed) * (sizeof(Ray) + listsOfRay) +
           BeamQUICK::LiveCount() * (sizeof(BeamQUICK) + listsOfBeam);
}

#ifdef __SANITIZE_ADDRESS__

/// The sanitizer can only watch rays that have an allocation each.
class RayPool {
public:
    void* Take() { return ::operator new(sizeof(Ray)); }
    void Give(void* memory) { ::operator delete(memory); }
    void StartOver() {}
};

#else

class RayPool {
public:
    void* Take() { return m_free ? std::exchange(m_free, NextOf(m_free)) : FreshSlot(); }
    void Give(void* memory) {
        auto* slot = static_cast<Slot*>(memory);
        std::memcpy(slot->ray + linkOffset, &m_free, sizeof m_free);
        m_free = slot;
    }

    /// For when no ray is left. Returns the memory, and lets the rays of the next run lie in the order of their making.
    void StartOver() {
        m_free = nullptr;
        if (m_blocks.empty())
            return;
        m_blocks.resize(1);
        m_fresh = m_blocks.front().get();
        m_blockEnd = m_fresh + slotsPerBlock;
    }

private:
    /// Half a cache line: a ray of three and a half lines would else take four. Every other ray then begins halfway
    /// along a line.
    static constexpr std::size_t slotAlignment = cacheLineBytes / 2;
    struct alignas(slotAlignment) Slot {
        std::byte ray[sizeof(Ray)];
    };
    static_assert(sizeof(Slot) == sizeof(Ray), "a ray fills its slot");
    /// A free slot keeps the address of the next in its last bytes. A run deletes its rays all at once at the end,
    /// and there the destructor reads only the last cache line of each; a link at the start would cost another.
    static constexpr std::size_t linkOffset = sizeof(Ray) - sizeof(Slot*);
    static_assert(linkOffset % alignof(Slot*) == 0);

    static Slot* NextOf(Slot* slot) {
        Slot* next = nullptr;
        std::memcpy(&next, slot->ray + linkOffset, sizeof next);
        return next;
    }
    /// A run keeps all its rays to its end, so the unused end of its last block lies amid memory that the run touches,
    /// and the kernel clears it with the rest: the smaller the block, the less of that.
    static constexpr std::size_t slotsPerBlock = 1024;

    /// By pointer, not by index: a slot's size is no power of two.
    Slot* FreshSlot() {
        if (m_fresh == m_blockEnd)
            AddBlock();
        return m_fresh++;
    }
    /// Once in 1024 rays; kept out of the way of the others.
    [[gnu::noinline]] void AddBlock() {
        m_blocks.push_back(std::make_unique_for_overwrite<Slot[]>(slotsPerBlock));
        m_fresh = m_blocks.back().get();
        m_blockEnd = m_fresh + slotsPerBlock;
    }

    std::vector<std::unique_ptr<Slot[]>> m_blocks;
    Slot* m_fresh = nullptr;    ///< The next slot of the last block that no ray has had.
    Slot* m_blockEnd = nullptr; ///< The end of the last block.
    Slot* m_free = nullptr;
};

#endif

/// Set up before any code runs and never destroyed, so that it outlives objects of static lifetime, and reached
/// without the check that a local static needs for every ray.
union PoolHolder {
    constexpr PoolHolder() : pool() {}
    ~PoolHolder() {}
    RayPool pool;
};
constinit PoolHolder thePool;

[[gnu::always_inline]] inline RayPool& Pool() {
    return thePool.pool;
}

/// Held by batches while they take from the pool or give back to it, mostly for a few hundred instructions: threads
/// that meet it held wait their turn without sleeping, as waking one took longer than the wait. Rarely it is held
/// longer, while a block of 1024 slots is added, or while a batch gives back all that a stop left it.
ShortLock& PoolLock() {
    static auto* const lock = new ShortLock;
    return *lock;
}

/// Enough that refilling is rare, and few enough that a batch keeps little memory from the others.
constexpr std::size_t batchSlots = 128;

} // namespace

RayBatch::RayBatch() : m_outer(std::exchange(current, this)) {
    m_stock.reserve(batchSlots);
}

RayBatch::~RayBatch() {
    current = m_outer;
    const std::lock_guard lock(PoolLock());
    // Given back last first, so that the pool hands them out again in the order in which they were taken.
    for (void* memory : m_stock)
        Pool().Give(memory);
    Settle();
}

void* RayBatch::Take() {
    if (m_stock.empty()) {
        // Asked only here: the count of beams changes as the calculation's thread makes beams beside the threads that
        // make rays, and reading it for every ray took its cache line from that thread again and again.
        if (BytesInUse() >= MemoryLimit())
            throw TooManyRays();
        Refill();
    }
    void* memory = m_stock.back();
    m_stock.pop_back();
    // The next ray is written whole, most likely on fresh lines.
    if (!m_stock.empty())
        PrefetchBytes<true>(m_stock.back(), sizeof(Ray));
    ++m_made;
    return memory;
}

void RayBatch::Give(void* memory) {
    m_stock.push_back(memory);
    --m_made;
}

void RayBatch::Refill() {
    const std::lock_guard lock(PoolLock());
    for (std::size_t slot = 0; slot < batchSlots; ++slot)
        m_stock.push_back(Pool().Take());
    // Taken from the back, the slots go out in the pool's order.
    std::ranges::reverse(m_stock);
    Settle();
}

void RayBatch::Settle() {
    raysInUse.fetch_add(static_cast<std::size_t>(m_made), std::memory_order_relaxed);
    m_made = 0;
}

std::size_t SetRayMemoryLimit(std::size_t bytes) {
    const std::size_t before = std::exchange(MemoryLimit(), bytes);
    knownLimit.store(bytes, std::memory_order_relaxed);
    return before;
}

namespace {

[[gnu::always_inline]] inline void* TakeOutsideBatches() {
    void* memory = Pool().Take();
    CountInUse(1);
    return memory;
}

/// Out of the way of the others, which then keep nothing on the stack.
[[gnu::noinline, gnu::cold]] void* TakeAskingTheLimit() {
    const std::size_t limit = MemoryLimit();
    knownLimit.store(limit, std::memory_order_relaxed);
    if (BytesInUse() >= limit)
        throw TooManyRays();
    return TakeOutsideBatches();
}

} // namespace

void* Ray::operator new(std::size_t) {
    if (RayBatch* batch = RayBatch::Current())
        return batch->Take();
    // Below a known limit, below the limit.
    if (BytesInUse() >= knownLimit.load(std::memory_order_relaxed)) [[unlikely]]
        return TakeAskingTheLimit();
    return TakeOutsideBatches();
}

void Ray::operator delete(void* memory) {
    if (!memory)
        return;
    if (RayBatch* batch = RayBatch::Current()) {
        batch->Give(memory);
        return;
    }
    Pool().Give(memory);
    CountInUse(-1);
    if (raysInUse.load(std::memory_order_relaxed) == 0)
        Pool().StartOver();
}

std::vector<std::unique_ptr<Ray>> MakeRaysInOrder(std::size_t count, std::size_t fewestPerShare,
                                                  const MakeRayIn& make) {
    // Room for all of them first, so that nothing that holds a ray can fail to be stored.
    std::vector<std::unique_ptr<Ray>> rays;
    rays.reserve(count);
    // Without shares to make, each ray is made as soon as its memory is taken.
    if (WorkerPool::SharesOfCurrent(count, fewestPerShare) < 2) {
        for (std::size_t item = 0; item < count; ++item) {
            void* memory = Ray::operator new(sizeof(Ray));
            try {
                rays.emplace_back(make(item, memory));
            } catch (...) {
                Ray::operator delete(memory);
                throw;
            }
        }
        return rays;
    }

    // Taken here, as only one thread at a time may take from the pool; the threads then write each ray whole, and so
    // are the first to touch its memory.
    std::vector<void*> memory;
    memory.reserve(count);
    try {
        for (std::size_t item = 0; item < count; ++item)
            memory.push_back(Ray::operator new(sizeof(Ray)));
    } catch (...) {
        for (void* taken : memory)
            Ray::operator delete(taken);
        throw;
    }
    rays.resize(count);
    try {
        WorkerPool::ForSharesOfCurrent(count, fewestPerShare, [&](std::size_t first, std::size_t end, std::size_t) {
            for (std::size_t item = first; item < end; ++item)
                rays[item].reset(make(item, memory[item]));
        });
    } catch (...) {
        // The rays that were made go with the list; the memory of the others is given back.
        for (std::size_t item = 0; item < count; ++item) {
            if (!rays[item])
                Ray::operator delete(memory[item]);
        }
        throw;
    }
    return rays;
}
