/*
 * Checks the helpers of MathUtil: points on the unit circle, a square spiral over grid cells, and
 * an in-place shuffle. The shuffle tests compare two generators with equal seeds, so they can tell
 * both which numbers were drawn and how many.
 */
#include <algorithm>
#include <array>
#include <map>
#include <vector>
#include <gtest/gtest.h>
#include "game/util/MathUtil.h"

using engine::Vec2;
using game::MathUtil;

// Angles are in degrees, counter-clockwise from the positive x axis, and negative ones are
// accepted. The tolerance is needed because the cosine of 90 degrees is not exactly 0 in floating
// point.
TEST(MathUtil, AngularPos) {
    struct Case { float angle; Vec2 expected; };
    constexpr Case kCases[] = {{0, {1, 0}}, {90, {0, 1}}, {180, {-1, 0}}, {270, {0, -1}}, {-90, {0, -1}}, {45, {0.7071068f, 0.7071068f}}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.angle);
        Vec2 p = MathUtil::AngularPos(c.angle);
        EXPECT_NEAR(p.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-6f);
    }
}

TEST(MathUtil, SpiralPosWalksTheRings) {
    struct Case { int i; Vec2 cell; };
    // Index -1 is the centre. Ring r starts at index (2r - 1)² - 1, so rings 1, 2 and 3 start at
    // 0, 8 and 24.
    constexpr Case kCases[] = {{-1, {0, 0}},  {0, {0, -1}}, {1, {1, -1}},  {2, {1, 0}},   {3, {1, 1}},
                               {4, {0, 1}},   {5, {-1, 1}}, {6, {-1, 0}},  {7, {-1, -1}}, {8, {-1, -2}},
                               {23, {-2, -2}}, {24, {-2, -3}}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.i);
        EXPECT_EQ(MathUtil::SpiralPos(c.i), c.cell);
    }
}

TEST(MathUtil, SpiralPosVisitsEveryCellOfARingOnceInSteps) {
    // Rings 1 to 3 are indices 0 to 47: each cell of the 7 by 7 square but the centre, each once, and
    // every step within a ring moves to a neighbouring cell.
    std::vector<Vec2> cells;
    for (int i = 0; i < 48; ++i) cells.push_back(MathUtil::SpiralPos(i));
    for (int a = 0; a < 48; ++a)
        for (int b = a + 1; b < 48; ++b) ASSERT_NE(cells[a], cells[b]) << a << " " << b;
    for (const Vec2& c : cells) EXPECT_TRUE(std::max(std::abs(c.x), std::abs(c.y)) <= 3);
    for (int i = 1; i < 48; ++i) {
        if (i == 8 || i == 24) continue;  // a new ring begins one cell further out
        SCOPED_TRACE(i);
        // A sum of exactly 1 allows a step along one axis and rules out diagonal ones.
        EXPECT_EQ(std::abs(cells[i].x - cells[i - 1].x) + std::abs(cells[i].y - cells[i - 1].y), 1.0f);
    }
}

TEST(MathUtil, ShuffleOfTinyListsDrawsNothing) {
    engine::Random random(5), untouched(5);
    std::vector<int> none;
    std::array<int, 1> one{42};
    MathUtil::Shuffle(none, random);
    MathUtil::Shuffle(one, random);
    EXPECT_EQ(one[0], 42);
    // Equal next values show that the shuffled generator has not advanced.
    EXPECT_EQ(random.NextU32(), untouched.NextU32());
}

TEST(MathUtil, ShuffleIsForwardFisherYates) {
    engine::Random random(11), replay(11);
    std::vector<int> list{0, 1, 2, 3, 4, 5};
    MathUtil::Shuffle(list, random);
    std::vector<int> expected{0, 1, 2, 3, 4, 5};
    // The upper bound 6 is exclusive, and an item may be swapped with itself. The loop stops at
    // index 4 because the last item has no partner left.
    for (int index = 0; index < 5; ++index) std::swap(expected[index], expected[replay.Range(index, 6)]);
    EXPECT_EQ(list, expected);
    EXPECT_EQ(random.NextU32(), replay.NextU32());  // exactly count - 1 draws
}

TEST(MathUtil, ShuffleReachesEveryOrderAboutEvenly) {
    engine::Random random(3);
    std::map<std::array<char, 3>, int> seen;
    for (int run = 0; run < 6000; ++run) {
        std::array<char, 3> list{'a', 'b', 'c'};
        MathUtil::Shuffle(list, random);
        ++seen[list];
    }
    ASSERT_EQ(seen.size(), 6u);
    // Three items have 6 orders, so 6000 runs give about 1000 each. The standard deviation is
    // about 29, which makes 150 a margin of roughly five.
    for (const auto& [order, times] : seen) EXPECT_NEAR(times, 1000, 150);
}
