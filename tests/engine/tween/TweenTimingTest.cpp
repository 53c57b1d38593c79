/*
 * Checks the arithmetic that turns elapsed seconds into a tween phase: begun or finished, pass
 * index, position and eased value. Each test builds a plain TweenTiming and asks it about chosen
 * moments, so no world, clock or call order is involved.
 */
#include <cmath>
#include <gtest/gtest.h>
#include "engine/tween/TweenTiming.h"

using engine::Ease;
using engine::LoopType;
using engine::TweenTiming;

TEST(TweenTiming, DelayThenOnePass) {
    TweenTiming timing{.duration = 2, .delay = 0.5f, .loops = 1, .loopType = LoopType::Restart, .ease = Ease::InQuad};
    EXPECT_FALSE(timing.At(0.25).begun);
    // The delay comes off first: 1.5 - 0.5 leaves 1 s of a 2 s pass, so position is 0.5 and InQuad
    // squares it to 0.25.
    auto mid = timing.At(1.5);
    EXPECT_TRUE(mid.begun);
    EXPECT_FALSE(mid.finished);
    EXPECT_DOUBLE_EQ(mid.position, 0.5);
    EXPECT_FLOAT_EQ(mid.eased, 0.25f);
    auto end = timing.At(2.5);
    EXPECT_TRUE(end.finished);
    EXPECT_DOUBLE_EQ(end.position, 1);
    EXPECT_DOUBLE_EQ(timing.End(), 2.5);
}

TEST(TweenTiming, BackAndForthLoops) {
    TweenTiming timing{.duration = 1, .delay = 0.5f, .loops = 3, .loopType = LoopType::Yoyo, .ease = Ease::Linear};
    struct Case { double at; int loop; double position; bool finished; };
    // The delay comes once; odd passes run from the end value back to the start value.
    constexpr Case kCases[] = {{0.75, 0, 0.25, false}, {1.75, 1, 0.75, false}, {2.25, 1, 0.25, false},
                               {2.75, 2, 0.25, false}, {3.5, 2, 1, true},     {9, 2, 1, true}};
    // At 1.75 the time after the delay is 1.25, a quarter into pass 1, which runs backwards and so
    // gives 0.75. Once finished, the loop stays at the last index, 2, however late the query.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.at);
        auto phase = timing.At(c.at);
        EXPECT_EQ(phase.loop, c.loop);
        EXPECT_NEAR(phase.position, c.position, 1e-12);
        EXPECT_EQ(phase.finished, c.finished);
    }
    timing.loops = 2;
    EXPECT_DOUBLE_EQ(timing.At(10).position, 0);  // an even count of passes ends where it began
}

TEST(TweenTiming, EndlessRestartNeverFinishes) {
    TweenTiming timing{.duration = 0.5f, .delay = 0, .loops = engine::kEndless, .loopType = LoopType::Restart,
                       .ease = Ease::Linear};
    // 1000.125 / 0.5 is 2000.25, hence pass 2000 at a quarter.
    auto phase = timing.At(1000.125);
    EXPECT_FALSE(phase.finished);
    EXPECT_EQ(phase.loop, 2000);
    EXPECT_NEAR(phase.position, 0.25, 1e-9);
    EXPECT_TRUE(std::isinf(timing.End()));
    EXPECT_DOUBLE_EQ(timing.EndOf(7).position, 1);
    EXPECT_FALSE(timing.EndOf(7).finished);
}

TEST(TweenTiming, ZeroDurationEndsAtOnce) {
    // With no length to divide by, the phase must still come out as exactly 1 at the moment the
    // delay ends.
    TweenTiming timing{.duration = 0, .delay = 0.25f};
    EXPECT_FALSE(timing.At(0.2).begun);
    EXPECT_TRUE(timing.At(0.25).finished);
    EXPECT_EQ(timing.At(0.25).eased, 1.0f);
}
