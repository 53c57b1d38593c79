/*
 * Checks that Random replays a sequence from its seed, that its integer range is half open and
 * that its float range is closed.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

namespace engine {
namespace {

TEST(Random, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const uint32_t x = a.NextU32();
        EXPECT_EQ(x, b.NextU32());
        differs = differs || x != c.NextU32();
    }
    EXPECT_TRUE(differs);
    a.Seed(7);
    b.Seed(7);
    EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST(Random, IntegerRangeExcludesTheMaximum) {
    Random r(1);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) seen.insert(r.Range(-1, 2));
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1}));
    EXPECT_EQ(r.Range(5, 5), 5);
    // Reversed bounds give the first argument back, just as an empty range does.
    EXPECT_EQ(r.Range(5, 3), 5);
    // The span is 2^32 - 1, more than an int can hold, so a signed max - min would overflow here.
    const int wide = r.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(Random, FloatsStayWithinInclusiveBoundsAndSpreadEvenly) {
    Random r(3);
    double sum = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        const float f = r.Range(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 3.0f);
    }
    // The standard error of the mean is about 0.289 / sqrt(20000) = 0.002, so 0.01 leaves roughly
    // five of them.
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
    EXPECT_EQ(r.Range(4.0f, 4.0f), 4.0f);
}

}  // namespace
}  // namespace engine
