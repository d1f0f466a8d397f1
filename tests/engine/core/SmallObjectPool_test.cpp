#include "engine/core/SmallObjectPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace {

TEST(SmallObjectPool, BlocksAreAlignedDistinctAndReused) {
    te::SmallObjectPool pool;
    struct Case {
        const char* name;
        size_t size;
    };
    const Case cases[] = {{"zero", 0},
                          {"one", 1},
                          {"class edge", 16},
                          {"next class", 17},
                          {"largest pooled", te::SmallObjectPool::kMaxSize},
                          {"not pooled", te::SmallObjectPool::kMaxSize + 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // More blocks than one chunk holds, each written in full: overlapping blocks would show.
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < 5000; ++i) {
            auto* p = static_cast<unsigned char*>(pool.allocate(c.size));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % te::SmallObjectPool::kStep, 0u);
            // The fill is the low byte of the index, so block 300 holds 44 and an overlap with a
            // near neighbour changes it.
            std::memset(p, i & 0xff, c.size);
            blocks.push_back(p);
        }
        EXPECT_EQ(std::set<unsigned char*>(blocks.begin(), blocks.end()).size(), blocks.size());
        for (size_t i = 0; i < blocks.size(); ++i)
            for (size_t k = 0; k < c.size; ++k) ASSERT_EQ(blocks[i][k], i & 0xff);
        for (unsigned char* p : blocks) pool.deallocate(p, c.size);
        if (c.size > te::SmallObjectPool::kMaxSize) continue;
        // A freed block of the class comes back before new memory is taken.
        void* again = pool.allocate(c.size);
        // Blocks were freed front to back, so the last one freed must be the first handed out.
        EXPECT_EQ(again, blocks.back());
        pool.deallocate(again, c.size);
    }
}

}  // namespace

namespace {

// A reserve carves blocks for as many again as are in use; what it carves is handed out like any
// other block, once each, and what was in use is left alone.
TEST(SmallObjectPool, AReserveHandsOutEachBlockOnceAndKeepsThoseInUse) {
    te::SmallObjectPool pool;
    std::vector<void*> held;
    for (int i = 0; i < 3000; ++i) {
        held.push_back(pool.allocate(48));
        std::memset(held.back(), 0xAB, 48);
    }
    pool.allocate(200);  // another class, in use too
    pool.reserveAsManyAgain();
    std::set<void*> seen(held.begin(), held.end());
    for (int i = 0; i < 3000; ++i) {
        void* p = pool.allocate(48);
        EXPECT_TRUE(seen.insert(p).second) << "block " << i << " handed out twice";
        std::memset(p, 0xCD, 48);
    }
    for (void* p : held) EXPECT_EQ(*static_cast<unsigned char*>(p), 0xAB);
    pool.reserveAsManyAgain();  // twice over: fine
}

}  // namespace
