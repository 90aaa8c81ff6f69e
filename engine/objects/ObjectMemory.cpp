#include "engine/objects/ObjectMemory.h"
#include "engine/objects/SimObject.h"

#include "engine/base/ShortLock.h"

#include <array>
#include <cstddef>
#include <mutex>
#include <new>
#include <type_traits>
#include <utility>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool pooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool pooled = false;
#else
constexpr bool pooled = true;
#endif
#else
constexpr bool pooled = true;
#endif

/// Blocks of each multiple of the heap's alignment up to a limit, cut from large pieces of the heap in turn. A block
/// given back is kept for the next piece of its size; the pieces go back to the heap only with the program, and a
/// scene that is built again takes the same sizes again.
class Blocks {
public:
    void* Take(std::size_t bytes) {
        const std::size_t size = SizeClass(bytes);
        if (size >= sizes)
            return ::operator new(bytes);
        // A scene takes some twenty blocks for each of its walls. Where the lock is free and the block is one given
        // back or cut from the piece in hand, as nearly always, nothing is called, so nothing is kept aside for a call.
        if (!m_lock.try_lock()) [[unlikely]]
            return TakeOnceFree(size);
        return TakeLocked(size);
    }

    void Give(void* object, std::size_t bytes) {
        const std::size_t size = SizeClass(bytes);
        if (size >= sizes) {
            ::operator delete(object);
            return;
        }
        const std::lock_guard lock(m_lock);
        m_free[size] = new (object) Free{m_free[size]};
    }

private:
    struct Free {
        Free* next;
    };

    /// Take's work with the lock held, which it releases.
    [[gnu::always_inline]] void* TakeLocked(std::size_t size) {
        if (Free* block = m_free[size]) {
            m_free[size] = block->next;
            m_lock.unlock();
            return block;
        }
        const std::size_t blockBytes = size * granule;
        if (static_cast<std::size_t>(m_end - m_next) < blockBytes) [[unlikely]]
            return TakeFromNewPiece(blockBytes);
        void* block = std::exchange(m_next, m_next + blockBytes);
        m_lock.unlock();
        return block;
    }
    /// Where another thread holds the lock: waits for it, out of the way of the common path.
    [[gnu::noinline]] void* TakeOnceFree(std::size_t size) {
        m_lock.lock();
        return TakeLocked(size);
    }
    /// Where the piece in hand is used up; the lock is released also where the heap has no room left.
    [[gnu::noinline]] void* TakeFromNewPiece(std::size_t blockBytes) {
        const std::lock_guard lock(m_lock, std::adopt_lock);
        m_next = static_cast<std::byte*>(::operator new(pieceBytes));
        m_end = m_next + pieceBytes;
        return std::exchange(m_next, m_next + blockBytes);
    }
    static constexpr std::size_t granule = alignof(std::max_align_t);
    static constexpr std::size_t sizes = 4096 / granule + 1; ///< The largest objects of a scene go to the heap.
    static constexpr std::size_t pieceBytes = std::size_t{256} << 10;
    static_assert(sizeof(Free) <= granule);

    /// Nothing is taken as one byte, so that no two takers share a block.
    static std::size_t SizeClass(std::size_t bytes) { return bytes == 0 ? 1 : (bytes + granule - 1) / granule; }

    ShortLock m_lock;
    std::array<Free*, sizes> m_free{};
    std::byte* m_next = nullptr;
    std::byte* m_end = nullptr;
};

// Objects of static lifetime may give their children back at the program's end, so the blocks must outlive every
// other object: with nothing to destroy, they are never destroyed. Made before the program starts, so that taking a
// block asks no guard whether they have been made yet.
static_assert(std::is_trivially_destructible_v<Blocks>);
constinit Blocks memory;

Blocks& Memory() {
    return memory;
}

} // namespace

void* ObjectMemory::Take(std::size_t bytes) {
    // Not where the address checker watches the heap: a block given back and handed out again would hide a use of a
    // piece after its end.
    if constexpr (!pooled)
        return ::operator new(bytes);
    return Memory().Take(bytes);
}

void ObjectMemory::Give(void* block, std::size_t bytes) noexcept {
    if (!block)
        return;
    if constexpr (!pooled) {
        ::operator delete(block);
        return;
    }
    Memory().Give(block, bytes);
}

void* SimObject::operator new(std::size_t bytes) {
    return ObjectMemory::Take(bytes);
}

void SimObject::operator delete(void* object, std::size_t bytes) noexcept {
    ObjectMemory::Give(object, bytes);
}
