// Seeded random ranges.
#include <gtest/gtest.h>

#include "engine/core/Random.h"

// Draws from two generators with the same seed and checks that a whole-number range leaves out its
// maximum.
TEST(Random, SameSeedSameSequenceAndRangesHold) {
    engine::Random a(7), b(7);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        const int value = a.range(-2, 3);
        EXPECT_EQ(value, b.range(-2, 3));
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 3);
        sawMin |= value == -2;
        sawMax |= value == 2;
        const float f = a.range(0.5f, 1.5f);
        // The value is not needed, but b must draw as often as a or the two sequences fall out of
        // step.
        b.range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
    }
    EXPECT_TRUE(sawMin && sawMax);
    EXPECT_EQ(a.range(4, 4), 4) << "an empty range gives its minimum";
}
