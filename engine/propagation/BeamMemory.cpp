#include "engine/propagation/BeamMemory.h"

#include <array>
#include <bit>
#include <vector>

namespace {

/// Sizes go up in steps of the alignment up to `fineLimit`, which fits a beam and the lists of a few rays closely,
/// and then in powers of two, which is how lists grow.
constexpr std::size_t step = alignof(std::max_align_t);
constexpr std::size_t fineLimit = 512;
constexpr std::size_t fineCount = fineLimit / step;
constexpr std::size_t coarseCount = std::countr_zero(BeamMemory::largest) - std::countr_zero(fineLimit);
constexpr std::size_t pieceBytes = std::size_t{1} << 20;

constexpr std::size_t SizeClass(std::size_t bytes) {
    if (bytes <= fineLimit)
        return (bytes + step - 1) / step - (bytes > 0 ? 1 : 0);
    return fineCount - 1 + static_cast<std::size_t>(std::bit_width(bytes - 1) - std::countr_zero(fineLimit));
}

constexpr std::size_t ClassBytes(std::size_t sizeClass) {
    return sizeClass < fineCount ? (sizeClass + 1) * step : fineLimit << (sizeClass + 1 - fineCount);
}

static_assert(SizeClass(1) == 0 && SizeClass(step) == 0 && SizeClass(step + 1) == 1);
static_assert(SizeClass(fineLimit) == fineCount - 1 && SizeClass(fineLimit + 1) == fineCount);
static_assert(ClassBytes(SizeClass(BeamMemory::largest)) == BeamMemory::largest);
static_assert(SizeClass(BeamMemory::largest) == fineCount + coarseCount - 1);

struct FreeBlock {
    FreeBlock* next;
};

class Pieces {
public:
    void* Take(std::size_t bytes) {
        ++m_live;
        const std::size_t sizeClass = SizeClass(bytes);
        if (FreeBlock* block = m_free[sizeClass]) {
            m_free[sizeClass] = block->next;
            return block;
        }
        const std::size_t blockBytes = ClassBytes(sizeClass);
        if (m_left < blockBytes) {
            // The rest of the piece is left unused: at most one block of the largest size.
            if (m_used == m_pieces.size())
                m_pieces.push_back(static_cast<std::byte*>(::operator new(pieceBytes))); // kept for the next runs
            m_next = m_pieces[m_used++];
            m_left = pieceBytes;
        }
        void* block = m_next;
        m_next += blockBytes;
        m_left -= blockBytes;
        return block;
    }

    void Give(void* block, std::size_t bytes) noexcept {
        if (--m_live == 0) {
            m_free = {};
            m_used = 0;
            m_left = 0;
            return;
        }
        const std::size_t sizeClass = SizeClass(bytes);
        m_free[sizeClass] = new (block) FreeBlock{m_free[sizeClass]};
    }

    std::size_t LiveCount() const { return m_live; }

private:
    std::vector<std::byte*> m_pieces;
    std::size_t m_used = 0; ///< Pieces that blocks have been cut from since the last start.
    std::byte* m_next = nullptr;
    std::size_t m_left = 0; ///< Bytes after m_next in the current piece.
    std::array<FreeBlock*, fineCount + coarseCount> m_free{};
    std::size_t m_live = 0;
};

Pieces& ThePieces() {
    static auto* const pieces = new Pieces; // outlives objects of static lifetime
    return *pieces;
}

} // namespace

void* BeamMemory::Take(std::size_t bytes) {
    if (!BeamMemory::pooled || bytes > largest)
        return ::operator new(bytes);
    return ThePieces().Take(bytes);
}

void BeamMemory::Give(void* block, std::size_t bytes) noexcept {
    if (!block)
        return;
    if (!BeamMemory::pooled || bytes > largest) {
        ::operator delete(block);
        return;
    }
    ThePieces().Give(block, bytes);
}

std::size_t BeamMemory::LiveCount() {
    return ThePieces().LiveCount();
}
