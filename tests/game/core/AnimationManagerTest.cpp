// Delayed calls: when they run, and how tags and StopCall behave.
#include "game/core/AnimationManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tests/support/TestWorld.h"

namespace {

using game::AnimationManager;

class AnimationManagerTest : public ::testing::Test {
protected:
    // Runs one frame so that the manager's life has begun before a test makes its first call.
    AnimationManagerTest() : anim(world.scene().CreateObject("AnimationManager").AddComponent<AnimationManager>()) {
        world.RunFrames(1);
    }
    // Takes the text by value, so the callback still has it when it runs later; `ran` then shows
    // both which callbacks ran and in what order.
    std::function<void()> Note(std::string what) {
        return [this, what] { ran.push_back(what); };
    }

    // Must stay above `anim`, whose initializer creates the manager inside this world.
    engine::test::TestWorld world;
    AnimationManager& anim;
    std::vector<std::string> ran;
};

TEST_F(AnimationManagerTest, ADelayOfZeroOrLessRunsInsideTheCall) {
    anim.CallAfter(Note("zero"), 0);
    anim.CallAfter(Note("negative"), -1);
    EXPECT_EQ(ran, (std::vector<std::string>{"zero", "negative"}));
}

TEST_F(AnimationManagerTest, APositiveDelayRunsInTheFirstFrameAfterIt) {
    anim.CallAfter(Note("later"), 0.5f);
    EXPECT_TRUE(ran.empty());
    world.RunFrames(29);  // 0.483 s
    EXPECT_TRUE(ran.empty());
    // Makes 31 frames, or about 0.517 s. Frame 30 falls exactly on the 0.5 s limit, so the test
    // leaves one frame for rounding.
    world.RunFrames(2);
    EXPECT_EQ(ran, std::vector<std::string>{"later"});
    world.Run(2);
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(AnimationManagerTest, AnImmediateTaggedCallLeavesItsEntryBehind) {
    anim.CallAfter(Note("now"), 0, 7);
    EXPECT_EQ(ran, std::vector<std::string>{"now"});
    ASSERT_EQ(anim.activeCoroutines.count(7), 1u);  // cleared before the handle was entered
    // The callback has already run, so this only removes the leftover entry and does not run it
    // again.
    anim.StopCall(7);
    EXPECT_EQ(anim.activeCoroutines.count(7), 0u);
    EXPECT_EQ(ran.size(), 1u);
}

// The entry is looked up by tag alone. When the first call ends at 0.5 s it removes whatever
// stands under 3, so the second call, due at 1.0 s, can no longer be stopped by its tag.
TEST_F(AnimationManagerTest, AReusedTagRunsBothAndTheFirstClearsTheEntry) {
    anim.CallAfter(Note("first"), 0.5f, 3);
    anim.CallAfter(Note("second"), 1.0f, 3);
    world.Run(0.6);
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    EXPECT_EQ(anim.activeCoroutines.count(3), 0u);
    anim.StopCall(3);  // finds nothing: the second call still runs
    world.Run(0.6);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(AnimationManagerTest, StopCallBeforeTheDelayCancelsAndFreesTheTag) {
    anim.CallAfter(Note("never"), 0.5f, 9);
    world.Run(0.25);
    anim.StopCall(9);
    EXPECT_EQ(anim.activeCoroutines.count(9), 0u);
    // Goes well past the 0.5 s mark, to tell a cancelled call from one that is merely late.
    world.Run(1);
    EXPECT_TRUE(ran.empty());
    anim.StopCall(9);    // unknown tag: nothing happens
    anim.StopCall(1234);
}

TEST_F(AnimationManagerTest, UntaggedCallsAreNotEnteredAndANullCallbackWaitsHarmlessly) {
    anim.CallAfter(Note("untagged"), 0.1f);
    anim.CallAfter(nullptr, 0.1f);
    anim.CallAfter(nullptr, 0);
    EXPECT_TRUE(anim.activeCoroutines.empty());
    world.Run(0.2);
    EXPECT_EQ(ran, std::vector<std::string>{"untagged"});
}

TEST_F(AnimationManagerTest, CallsWaitInScaledTime) {
    world.time().SetTimeScale(0.5f);
    anim.CallAfter(Note("scaled"), 0.5f);
    // At half speed 0.9 s gives 0.45 s of scaled time, short of the delay; the 0.2 s after it
    // brings the total to 0.55 s.
    world.Run(0.9);
    EXPECT_TRUE(ran.empty());
    world.Run(0.2);
    EXPECT_EQ(ran, std::vector<std::string>{"scaled"});
}

}  // namespace
