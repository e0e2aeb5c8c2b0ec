/*
 * Checks the bounds, spread and repeatability of the random generator, using fixed seeds so that a
 * run gives the same result each time.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/Random.h"

namespace bb::test {
namespace {

TEST(Random, WholeNumbersExcludeTheUpperBoundAndCoverTheRange) {
    Random rng(3);
    std::array<int, 7> seen{};
    for (int i = 0; i < 7000; ++i) {
        int v = rng.Range(0, 7);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
        ++seen[static_cast<size_t>(v)];
    }
    // 7000 draws over 7 values average 1000 each; 150 is about five standard deviations.
    for (int count : seen)
        EXPECT_NEAR(count, 1000, 150);
    // An empty range gives its lower bound.
    EXPECT_EQ(rng.Range(5, 5), 5);
    EXPECT_EQ(rng.Range(-3, -2), -3);
}

TEST(Random, RealsStayWithinBothBoundsAndSameSeedRepeats) {
    Random a(11), b(11);
    for (int i = 0; i < 1000; ++i) {
        float v = a.Range(0.0f, 0.99f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 0.99f);
        ASSERT_EQ(v, b.Range(0.0f, 0.99f));
    }
}

} // namespace
} // namespace bb::test
