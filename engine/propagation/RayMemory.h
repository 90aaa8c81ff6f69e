#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <vector>

class Ray;

/// What `new Ray` throws once the rays and beams of the process fill their share of memory. Every reflection can
/// double the rays, so a generous trace limit would otherwise run until the system starts ending programs.
struct TooManyRays : std::bad_alloc {
    const char* what() const noexcept override {
        return "its rays do not fit in memory; lower traceLimit or widen rayGap";
    }
};

/// Returns the limit that held before. At first it is a quarter of the machine's memory, and 4 GiB at most.
std::size_t SetRayMemoryLimit(std::size_t bytes);

/// While one lives, the rays that its thread makes and deletes take their memory from a stock of its own, which it
/// draws from the common pool a few at a time. So several threads can make rays at once, each with a batch; what a
/// batch has left goes back to the pool at its end. Outside batches only one thread at a time may make or delete rays,
/// and none while batches live.
class RayBatch {
public:
    RayBatch();
    ~RayBatch();
    RayBatch(const RayBatch&) = delete;
    RayBatch& operator=(const RayBatch&) = delete;

    /// The batch of the calling thread; null outside any.
    static RayBatch* Current() { return current; }
    void* Take();
    void Give(void* memory);

private:
    void Refill();
    /// Counts what the batch made and deleted into the pool's figures.
    void Settle();

    static inline thread_local RayBatch* current = nullptr;
    RayBatch* m_outer;
    std::vector<void*> m_stock; ///< Taken from the back.
    long m_made = 0;            ///< Rays made less rays deleted, since the last settling.
};

/// Fewer rays than this are not worth a share of their own on the pool's threads.
inline constexpr std::size_t raysPerShare = 64;

/// Constructs a ray in memory from the pool: `new (memory) Ray(...)`, for item `item`.
using MakeRayIn = std::function<Ray*(std::size_t item, void* memory)>;
/// `count` rays that `make` constructs, in the memory that `new Ray` would give them one after the other, so that they
/// lie as if made in order. With a pool in the calling thread's scope the memory is taken first, and the rays are
/// constructed in shares of at least `fewestPerShare` on its threads. In the order of the items.
/// Throws TooManyRays, or what `make` throws, having deleted them all.
std::vector<std::unique_ptr<Ray>> MakeRaysInOrder(std::size_t count, std::size_t fewestPerShare, const MakeRayIn& make);
