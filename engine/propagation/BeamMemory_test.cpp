#include "engine/propagation/BeamMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Held {
    unsigned char* block;
    std::size_t bytes;
    unsigned char mark;
};

Held Fill(std::size_t bytes, unsigned char mark) {
    auto* block = static_cast<unsigned char*>(BeamMemory::Take(bytes));
    std::memset(block, mark, bytes);
    return {block, bytes, mark};
}

bool Intact(const Held& held) {
    for (std::size_t offset = 0; offset < held.bytes; ++offset) {
        if (held.block[offset] != held.mark)
            return false;
    }
    return true;
}

// Every size up to past the largest pooled one, with a round of giving back and taking again in between: a block
// that came from the wrong size, or two that overlap, would overwrite another's bytes.
TEST(BeamMemory, LiveBlocksOfEverySizeKeepTheirBytes) {
    std::vector<Held> held;
    for (std::size_t bytes = 1; bytes <= BeamMemory::largest + 100; ++bytes)
        held.push_back(Fill(bytes, static_cast<unsigned char>(bytes % 251 + 1)));
    for (std::size_t position = 0; position < held.size(); position += 2)
        BeamMemory::Give(held[position].block, held[position].bytes);
    for (std::size_t position = 0; position < held.size(); position += 2)
        held[position] = Fill(held[position].bytes, static_cast<unsigned char>(255 - position % 200));

    for (const Held& one : held) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(one.block) % alignof(std::max_align_t), 0U) << one.bytes;
        EXPECT_TRUE(Intact(one)) << one.bytes << " bytes";
    }
    for (const Held& one : held)
        BeamMemory::Give(one.block, one.bytes);
    EXPECT_EQ(BeamMemory::LiveCount(), 0U);
}

TEST(BeamMemory, AGivenBlockServesTheNextRequestOfItsSize) {
    if (!BeamMemory::pooled)
        GTEST_SKIP() << "every block comes from the heap";
    void* keeper = BeamMemory::Take(8);
    void* first = BeamMemory::Take(40);
    BeamMemory::Give(first, 40);
    // 33 to 48 bytes share a size.
    void* second = BeamMemory::Take(48);
    EXPECT_EQ(second, first);
    BeamMemory::Give(second, 48);
    BeamMemory::Give(nullptr, 48);
    BeamMemory::Give(keeper, 8);
}

// Once all is back, a run of blocks lies where the last one did, in the order of taking, whatever the order of giving.
TEST(BeamMemory, WhenAllIsBackTheNextBlocksLieWhereTheFirstDid) {
    if (!BeamMemory::pooled)
        GTEST_SKIP() << "every block comes from the heap";
    std::vector<Held> first;
    for (std::size_t bytes = 16; bytes <= 1024; bytes += 48)
        first.push_back(Fill(bytes, 0x5a));
    for (const Held& one : first)
        BeamMemory::Give(one.block, one.bytes);
    EXPECT_EQ(BeamMemory::LiveCount(), 0U);

    std::vector<Held> again;
    for (auto held = first.rbegin(); held != first.rend(); ++held)
        again.push_back(Fill(held->bytes, 0xa5));
    EXPECT_EQ(BeamMemory::LiveCount(), again.size());
    EXPECT_EQ(again.front().block, first.front().block);
    for (std::size_t position = 1; position < again.size(); ++position)
        EXPECT_GT(again[position].block, again[position - 1].block);
    for (const Held& one : again) {
        EXPECT_TRUE(Intact(one));
        BeamMemory::Give(one.block, one.bytes);
    }
}

TEST(BeamMemory, AVectorGrowsAndShrinksThroughIt) {
    std::vector<int, BeamAllocator<int>> numbers;
    for (int number = 0; number < 5000; ++number)
        numbers.push_back(number);
    numbers.resize(10);
    numbers.shrink_to_fit();
    for (int number = 0; number < 10; ++number)
        EXPECT_EQ(numbers[static_cast<std::size_t>(number)], number);
}

} // namespace
