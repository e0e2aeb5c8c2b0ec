#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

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

// Both ends of both ranges, through the mapping itself: a draw of the largest or smallest raw value is
// too rare to wait for, and an end that can never come up shows in no sample.
TEST(Random, EveryRangeReachesBothOfItsEnds) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr uint32_t kRawMax = std::numeric_limits<uint32_t>::max();
    struct Whole {
        int32_t lo, hi;
    };
    for (Whole w : {Whole{0, 7}, Whole{-3, -2}, Whole{-5, 5}, Whole{kMin, kMax}, Whole{kMin, kMin + 2},
                    Whole{kMax - 2, kMax}}) {
        SCOPED_TRACE(testing::Message() << "[" << w.lo << ", " << w.hi << ")");
        auto last = static_cast<uint32_t>(static_cast<int64_t>(w.hi) - w.lo - 1);
        EXPECT_EQ(Random::MapWhole(w.lo, w.hi, 0), w.lo);
        EXPECT_EQ(Random::MapWhole(w.lo, w.hi, last), w.hi - 1);
    }
    struct Real {
        float lo, hi;
    };
    for (Real r :
         {Real{0.0f, 1.0f}, Real{0.0f, 0.99f}, Real{-2.5f, 2.5f}, Real{-1e30f, 1e30f}, Real{3.0f, 3.0001f}}) {
        SCOPED_TRACE(testing::Message() << "[" << r.lo << ", " << r.hi << "]");
        EXPECT_EQ(Random::MapReal(r.lo, r.hi, 0), r.lo);
        EXPECT_EQ(Random::MapReal(r.lo, r.hi, kRawMax), r.hi);
        float mid = Random::MapReal(r.lo, r.hi, kRawMax / 2);
        EXPECT_GT(mid, r.lo);
        EXPECT_LT(mid, r.hi);
    }
}

// A small range drawn for real comes up at both ends: the generator's bounded draw and the mapping
// agree on where the span stops.
TEST(Random, DrawsOfASmallRangeHitBothEnds) {
    Random rng(5);
    bool low = false, high = false;
    for (int i = 0; i < 200 && !(low && high); ++i) {
        int32_t v = rng.Range(std::numeric_limits<int32_t>::max() - 2, std::numeric_limits<int32_t>::max());
        low = low || v == std::numeric_limits<int32_t>::max() - 2;
        high = high || v == std::numeric_limits<int32_t>::max() - 1;
        ASSERT_LT(v, std::numeric_limits<int32_t>::max());
    }
    EXPECT_TRUE(low && high);
}

} // namespace
} // namespace bb::test
