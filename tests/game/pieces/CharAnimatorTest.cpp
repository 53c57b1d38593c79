/*
 * Checks how CharAnimator turns an Animation value into parameter changes on an engine Animator.
 * SetUp() fills a table from Animation to AnimationModel; SetAnimation() then looks up the row,
 * sets a boolean, an integer or a trigger under the row's name, and records the value in
 * currentAnimation. The fixture's controller also has two triggers that the default table does not
 * use, so a test can see whether one fires by mistake. SetUp() has to come before the first
 * request, as earlier ones change nothing.
 */
#include <gtest/gtest.h>
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "game/pieces/CharAnimator.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::AnimatorParameterType;
using game::Animation;
using game::AnimationModel;

engine::AnimatorController CharacterController() {
    engine::AnimatorController c;
    // Win is declared as an integer and the other states as booleans, so both forms of
    // SetAnimation() have a parameter to act on.
    c.parameters = {{"Idle", AnimatorParameterType::Bool},    {"Walking", AnimatorParameterType::Bool},
                    {"Win", AnimatorParameterType::Int},      {"Falling", AnimatorParameterType::Bool},
                    {"Dead", AnimatorParameterType::Bool},    {"Cheer", AnimatorParameterType::Trigger},
                    {"Wave", AnimatorParameterType::Trigger}};
    c.layers = {{"Base", {{"Stand", 1}}, {}}};
    return c;
}

class CharAnimatorTest : public ::testing::Test {
protected:
    // SetUp() is left to each test, since one of them checks what happens before it.
    CharAnimatorTest()
        : character(world.scene().CreateObject("Character")),
          animator(character.AddComponent<engine::Animator>()),
          charAnimator(character.AddComponent<game::CharAnimator>()) {
        animator.SetController(CharacterController());
    }
    // The references below are bound in declaration order, each from the one above it, so the
    // world must stay first and the character ahead of its components.
    engine::test::TestWorld world;
    engine::GameObject& character;
    engine::Animator& animator;
    game::CharAnimator& charAnimator;
};

TEST_F(CharAnimatorTest, SetUpRegistersTheFiveStates) {
    charAnimator.SetUp(animator);
    EXPECT_EQ(charAnimator.animator.Get(), &animator);
    struct Row {
        Animation animation;
        const char* parameter;
    };
    // The parameter names are not simply the enumerator names: Move drives "Walking" and Fall
    // drives "Falling".
    constexpr Row kTable[] = {{Animation::Idle, "Idle"},
                              {Animation::Move, "Walking"},
                              {Animation::Win, "Win"},
                              {Animation::Fall, "Falling"},
                              {Animation::Dead, "Dead"}};
    ASSERT_EQ(charAnimator.animations.size(), 5u);
    for (const Row& row : kTable) {
        SCOPED_TRACE(row.parameter);
        const AnimationModel& model = charAnimator.animations.at(row.animation);
        EXPECT_EQ(model.animName(), row.parameter);
        EXPECT_TRUE(model.isState());
    }
}

TEST_F(CharAnimatorTest, StatesTakeABooleanOrAnInteger) {
    charAnimator.SetUp(animator);
    charAnimator.SetAnimation(Animation::Move, -1, true);
    EXPECT_TRUE(animator.GetBool("Walking"));
    EXPECT_EQ(charAnimator.currentAnimation, Animation::Move);

    // A level other than -1 sets the integer and ignores `active`.
    charAnimator.SetAnimation(Animation::Win, 3, false);
    EXPECT_EQ(animator.GetInteger("Win"), 3);
    EXPECT_EQ(charAnimator.currentAnimation, Animation::Win);
    // An earlier state is left set: the caller clears it.
    EXPECT_TRUE(animator.GetBool("Walking"));

    // Clearing a state still records it as current, and doing so twice is harmless. So
    // currentAnimation tells which animation was requested last, not whether its parameter is on.
    charAnimator.SetAnimation(Animation::Move, -1, false);
    charAnimator.SetAnimation(Animation::Move, -1, false);
    EXPECT_FALSE(animator.GetBool("Walking"));
    EXPECT_EQ(charAnimator.currentAnimation, Animation::Move);
}

TEST_F(CharAnimatorTest, DefaultTableNeverFiresATrigger) {
    charAnimator.SetUp(animator);
    // Cheer is armed by hand so that the loop can show both sides: state requests neither reset a
    // trigger that is waiting nor fire one that is not. GetBool() on a trigger tells whether it is
    // armed.
    animator.SetTrigger("Cheer");
    for (Animation a : {Animation::Idle, Animation::Move, Animation::Win, Animation::Fall, Animation::Dead})
        charAnimator.SetAnimation(a, -1, true);
    EXPECT_TRUE(animator.GetBool("Cheer"));
    EXPECT_FALSE(animator.GetBool("Wave"));
}

TEST_F(CharAnimatorTest, ATriggerAfterATriggerCancelsTheFirst) {
    charAnimator.SetUp(animator);
    // The false makes the row a trigger instead of a state. Replacing the Win and Dead rows gives
    // SetAnimation() two triggers to switch between.
    charAnimator.animations.insert_or_assign(Animation::Win, AnimationModel("Cheer", false));
    charAnimator.animations.insert_or_assign(Animation::Dead, AnimationModel("Wave", false));

    charAnimator.SetAnimation(Animation::Win, -1, false);
    EXPECT_TRUE(animator.GetBool("Cheer"));
    // The current animation is Win, whose row is now a trigger, so Cheer is reset when Wave is
    // set.
    charAnimator.SetAnimation(Animation::Dead, -1, false);
    EXPECT_FALSE(animator.GetBool("Cheer"));
    EXPECT_TRUE(animator.GetBool("Wave"));

    // From a state to a trigger nothing is reset.
    charAnimator.SetAnimation(Animation::Move, -1, true);
    charAnimator.SetAnimation(Animation::Win, -1, false);
    EXPECT_TRUE(animator.GetBool("Wave"));
    EXPECT_TRUE(animator.GetBool("Cheer"));
}

TEST_F(CharAnimatorTest, RequestsBeforeSetUpOrWithoutARowDoNothing) {
    charAnimator.SetAnimation(Animation::Move, -1, true);
    EXPECT_FALSE(animator.GetBool("Walking"));
    EXPECT_EQ(charAnimator.currentAnimation, Animation::Idle);

    charAnimator.SetUp(animator);
    // A missing row is ignored in the same way whether it was erased or, like the value 9 below,
    // never belonged to the enum. The current animation stays at its initial Idle.
    charAnimator.animations.erase(Animation::Fall);
    charAnimator.SetAnimation(Animation::Fall, -1, true);
    EXPECT_FALSE(animator.GetBool("Falling"));
    EXPECT_EQ(charAnimator.currentAnimation, Animation::Idle);
    charAnimator.SetAnimation(static_cast<Animation>(9), 1, true);
    EXPECT_EQ(charAnimator.currentAnimation, Animation::Idle);
}

}  // namespace
