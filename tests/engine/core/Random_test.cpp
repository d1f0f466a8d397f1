/*
 * Checks that the generator repeats itself from a seed or a saved state, and that its ranges keep
 * to their bounds.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>

TEST(Random, SameSeedSameSequenceAndStateRestores) {
    te::Random a(42), b(42);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.nextU32(), b.nextU32());
    // Saved after 100 draws, so restoring has to return to the middle of the sequence, not to the
    // seed.
    auto saved = a.state();
    float x = a.value();
    int y = a.range(0, 1000);
    a.setState(saved);
    EXPECT_EQ(a.value(), x);
    EXPECT_EQ(a.range(0, 1000), y);
    te::Random c(43);
    EXPECT_NE(te::Random(42).nextU32(), c.nextU32());
}

TEST(Random, RangesStayInsideTheirBounds) {
    te::Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7) << "the int range excludes its maximum";
        seen.insert(v);
        float f = r.range(-1.5f, 2.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 2.5f);
        float u = r.value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    // range(3, 7) can give 3, 4, 5 and 6.
    EXPECT_EQ(seen.size(), 4u) << "every value of the range is reachable";
    // An empty range gives back its minimum.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(3, 4), 3);
}

TEST(Random, ZeroSeedStillProducesNumbers) {
    te::Random r(0);
    std::set<uint32_t> v;
    for (int i = 0; i < 10; ++i) v.insert(r.nextU32());
    // Ten different numbers rule out a generator that stays stuck at zero.
    EXPECT_EQ(v.size(), 10u);
}
