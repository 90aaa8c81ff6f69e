#include "engine/propagation/BeamMemory.h"

#include <vector>

namespace {

using namespace BeamMemory::detail;

/// The end of the last piece that a run cuts from lies amid memory that the run touches, and the kernel clears it with
/// the rest: so pieces are no larger than makes taking one rare.
constexpr std::size_t pieceBytes = std::size_t{256} << 10;

static_assert(SizeClass(1) == 0 && SizeClass(step) == 0 && SizeClass(step + 1) == 1);
static_assert(SizeClass(fineLimit) == fineCount - 1 && SizeClass(fineLimit + 1) == fineCount);
static_assert(ClassBytes(SizeClass(BeamMemory::largest)) == BeamMemory::largest);
static_assert(SizeClass(BeamMemory::largest) == fineCount + coarseCount - 1);

/// The pieces that blocks are cut from, kept for the next runs.
struct Pieces {
    std::vector<std::byte*> all;
    std::size_t used = 0; ///< Pieces that blocks have been cut from since the last start.
};

Pieces& ThePieces() {
    static auto* const pieces = new Pieces; // outlives objects of static lifetime
    return *pieces;
}

} // namespace

void* BeamMemory::detail::TakeFromNextPiece(std::size_t bytes) {
    // The rest of the piece is left unused: at most one block of the largest size.
    Pieces& pieces = ThePieces();
    if (pieces.used == pieces.all.size())
        pieces.all.push_back(static_cast<std::byte*>(::operator new(pieceBytes)));
    Stock& stock = TheStock();
    stock.next = pieces.all[pieces.used++];
    stock.left = pieceBytes;
    const std::size_t blockBytes = ClassBytes(SizeClass(bytes));
    ++stock.live;
    void* block = stock.next;
    stock.next += blockBytes;
    stock.left -= blockBytes;
    return block;
}

void BeamMemory::detail::StartOver() noexcept {
    Stock& stock = TheStock();
    stock.free = {};
    stock.left = 0;
    ThePieces().used = 0;
}

std::size_t BeamMemory::LiveCount() {
    return detail::TheStock().live;
}
