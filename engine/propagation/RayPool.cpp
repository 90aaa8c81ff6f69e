// A run makes and deletes hundreds of thousands of rays, so they come from large blocks.

#include "engine/propagation/Ray.h"

#ifdef __SANITIZE_ADDRESS__

// The sanitizer can only watch rays that have an allocation each.
void* Ray::operator new(std::size_t size) {
    return ::operator new(size);
}

void Ray::operator delete(void* memory) {
    ::operator delete(memory);
}

#else

namespace {

class RayPool {
public:
    static RayPool& Instance() {
        static RayPool* const pool = new RayPool; // outlives objects of static lifetime
        return *pool;
    }

    void* Take() {
        Slot* slot = m_free;
        if (slot)
            m_free = slot->nextFree;
        else
            slot = FreshSlot();
        ++m_inUse;
        return slot;
    }

    void Give(void* memory) {
        m_free = new (memory) Slot{m_free};
        if (--m_inUse > 0)
            return;
        // Starting over returns the memory, and lets the rays of the next run lie in the order of their making.
        m_blocks.resize(1);
        m_usedOfLastBlock = 0;
        m_free = nullptr;
    }

private:
    union alignas(64) Slot {
        Slot* nextFree;
        std::byte ray[sizeof(Ray)];
    };
    static constexpr std::size_t slotsPerBlock = 4096;

    Slot* FreshSlot() {
        if (m_blocks.empty() || m_usedOfLastBlock == slotsPerBlock) {
            m_blocks.push_back(std::make_unique_for_overwrite<Slot[]>(slotsPerBlock));
            m_usedOfLastBlock = 0;
        }
        return &m_blocks.back()[m_usedOfLastBlock++];
    }

    std::vector<std::unique_ptr<Slot[]>> m_blocks;
    std::size_t m_usedOfLastBlock = 0;
    std::size_t m_inUse = 0;
    Slot* m_free = nullptr;
};

} // namespace

void* Ray::operator new(std::size_t) {
    return RayPool::Instance().Take();
}

void Ray::operator delete(void* memory) {
    if (memory)
        RayPool::Instance().Give(memory);
}

#endif
