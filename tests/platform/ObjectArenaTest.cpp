// The arena the engine keeps its objects in: distinct aligned blocks, side by side within a chunk,
// handed back and out again without a new chunk.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "platform/ObjectArena.h"
#include "support/AllocationCounter.h"

namespace bb::test {
namespace {

TEST(ObjectArena, BlocksAreDistinctAlignedAndSideBySideWithinAChunk) {
    ObjectArena arena(100, 64, 4); // rounded up to 128-byte blocks
    EXPECT_EQ(arena.blockSize(), 128u);
    std::vector<void*> blocks;
    for (int i = 0; i < 10; ++i) // two chunks and a half
        blocks.push_back(arena.Take());
    EXPECT_EQ(arena.inUse(), 10u);
    std::set<void*> distinct(blocks.begin(), blocks.end());
    EXPECT_EQ(distinct.size(), blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        const auto at = reinterpret_cast<uintptr_t>(blocks[i]);
        EXPECT_EQ(at % 64, 0u) << "block " << i;
        // Made one after another, the blocks of a chunk follow each other in memory.
        if (i % 4 != 0) {
            EXPECT_EQ(at, reinterpret_cast<uintptr_t>(blocks[i - 1]) + 128) << "block " << i;
        }
    }
    for (void* b : blocks)
        arena.Give(b);
    EXPECT_EQ(arena.inUse(), 0u);
}

TEST(ObjectArena, BlocksGivenBackAreHandedOutAgainLastFirstWithoutAllocating) {
    ObjectArena arena(48, 16, 8);
    std::vector<void*> blocks;
    for (int i = 0; i < 8; ++i)
        blocks.push_back(arena.Take());
    arena.Give(blocks[2]);
    arena.Give(blocks[5]);
    const uint64_t before = AllocationCount();
    EXPECT_EQ(arena.Take(), blocks[5]);
    EXPECT_EQ(arena.Take(), blocks[2]);
    EXPECT_EQ(AllocationCount(), before) << "a block given back is reused, no chunk is made";
    EXPECT_EQ(arena.inUse(), 8u);
    void* ninth = arena.Take(); // the first chunk is full: a second one
    EXPECT_EQ(arena.inUse(), 9u);
    arena.Give(ninth);
    for (void* b : blocks)
        arena.Give(b);
}

} // namespace
} // namespace bb::test
