/*
 * Drives an Animator through a small two-layer controller and reads back state names, phases,
 * parameters and logged warnings. The fixture gives each test its own world, object and
 * controller; a test sets parameters or calls Play, then steps by hand with Advance so that every
 * phase can be worked out from the seconds passed. Transitions are looked at in Advance, not in
 * the setters, so a set parameter shows up in the state one step later. Two tests do without the
 * fixture: one lets a world with an AnimationSystem do the stepping, the other breaks fresh copies
 * of the controller and compares what Check reports.
 */
#include "engine/render/Animator.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include "engine/render/AnimationSystem.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// A character on the base layer, and a second layer that shares one state name with it.
AnimatorController Character() {
    AnimatorController c;
    c.parameters = {{"Walking", AnimatorParameterType::Bool, 0},
                    {"Win", AnimatorParameterType::Int, 0},
                    {"Speed", AnimatorParameterType::Float, 0.5f},
                    {"Jump", AnimatorParameterType::Trigger, 0}};
    // Each state is a name and a clip length in seconds, and the first one listed is where the
    // layer starts. "Win" and "Jump" are names of states as well as of parameters.
    AnimatorLayer base{"Base", {{"Idle", 1}, {"Walk", 0.5f}, {"Win", 2}, {"Jump", 1}, {"Shared", 1}}, {}};
    // Order matters: the first transition that holds is taken, so Win goes before Jump. An empty
    // source matches whatever state the layer is in. CheckNamesTheFault reaches into these lists
    // by index, so inserting or moving an entry changes what its cases break.
    base.transitions = {{"Idle", "Walk", "Walking", AnimatorConditionMode::If, 0},
                        {"Walk", "Idle", "Walking", AnimatorConditionMode::IfNot, 0},
                        {"", "Win", "Win", AnimatorConditionMode::Greater, 0},
                        {"", "Jump", "Jump", AnimatorConditionMode::If, 0}};
    // No transitions here, so this layer changes state only through Play. "BeerCupAnim" is absent
    // from the base layer, which makes a search across layers observable.
    AnimatorLayer face{"Face", {{"Blink", 1}, {"BeerCupAnim", 2}, {"Shared", 1}}, {}};
    c.layers = {base, face};
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so world has to stay declared above animator,
    // whose object is created inside it.
    AnimatorTest() : animator(world.scene().CreateObject("Hero").AddComponent<Animator>()) {
        animator.SetController(Character());
    }
    size_t Warnings() const {
        size_t n = 0;
        // The comparison with 0 asks for the prefix at the very start of the line, and the bool
        // adds 1 or 0. The prefix contains the object's name, so renaming "Hero" would make every
        // count 0.
        for (const std::string& line : world.LogMessages()) n += line.find("Hero: Animator: ") == 0;
        return n;
    }

    test::TestWorld world;
    Animator& animator;
};

TEST_F(AnimatorTest, StartsInTheFirstStateOfEachLayerWithDefaultParameters) {
    EXPECT_EQ(animator.layerCount(), 2);
    EXPECT_EQ(animator.currentStateName(0), "Idle");
    EXPECT_EQ(animator.currentStateName(1), "Blink");
    EXPECT_EQ(animator.normalizedTime(0), 0.0f);
    // An index past the last layer gives an empty name rather than an error.
    EXPECT_EQ(animator.currentStateName(2), "");
    EXPECT_FALSE(animator.GetBool("Walking"));
    EXPECT_EQ(animator.GetFloat("Speed"), 0.5f);
}

TEST_F(AnimatorTest, ParametersKeepWhatIsSet) {
    EXPECT_TRUE(animator.HasParameter("Walking"));
    EXPECT_TRUE(animator.HasParameter("Jump"));
    EXPECT_FALSE(animator.HasParameter("Falling"));
    animator.SetBool("Walking", true);
    animator.SetInteger("Win", 3);
    animator.SetFloat("Speed", 1.25f);
    EXPECT_TRUE(animator.GetBool("Walking"));
    EXPECT_EQ(animator.GetInteger("Win"), 3);
    EXPECT_EQ(animator.GetFloat("Speed"), 1.25f);
    animator.SetTrigger("Jump");
    // A trigger is read through GetBool: true while it waits, false once reset or used.
    EXPECT_TRUE(animator.GetBool("Jump"));
    animator.ResetTrigger("Jump");
    EXPECT_FALSE(animator.GetBool("Jump"));
    EXPECT_EQ(Warnings(), 0u);
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersAreIgnoredWithAWarning) {
    // Each call has to log exactly one warning. That makes the total equal to the array size and
    // lets a message be found by the position of its call.
    const std::function<void()> calls[] = {
        [this] { animator.SetBool("Falling", true); },
        [this] { animator.SetInteger("Dead", 1); },
        [this] { animator.SetTrigger("Nope"); },
        [this] { EXPECT_EQ(animator.GetInteger("Nope"), 0); },
        [this] { animator.SetBool("Win", true); },      // an Int
        [this] { animator.SetInteger("Walking", 2); },  // a Bool
        [this] { animator.SetTrigger("Walking"); },
        [this] { animator.SetFloat("Win", 2); },
    };
    for (const auto& call : calls) call();
    EXPECT_EQ(Warnings(), std::size(calls));
    EXPECT_THAT(world.LogMessages().front(), HasSubstr("SetBool: no parameter \"Falling\""));
    // Index 4 is the fifth call, SetBool on the Int "Win"; reordering the calls means changing
    // this index.
    EXPECT_THAT(world.LogMessages()[4], HasSubstr("SetBool: parameter \"Win\" is of type Int"));
    EXPECT_FALSE(animator.GetBool("Walking"));
    EXPECT_EQ(animator.GetInteger("Win"), 0);
}

TEST_F(AnimatorTest, TransitionsFollowTheParametersOnTheNextStep) {
    animator.SetBool("Walking", true);
    // Setting the parameter alone leaves the state as it was.
    EXPECT_EQ(animator.currentStateName(), "Idle");
    animator.Advance(0.25f);
    EXPECT_EQ(animator.currentStateName(), "Walk");
    // The step that takes a transition enters the new state at phase 0; its 0.25 s is not carried
    // over into Walk.
    EXPECT_EQ(animator.normalizedTime(), 0.0f);
    animator.Advance(0.125f);
    EXPECT_EQ(animator.normalizedTime(), 0.25f);  // 0.125 s of a 0.5 s clip
    animator.SetBool("Walking", false);
    animator.Advance(0.125f);
    EXPECT_EQ(animator.currentStateName(), "Idle");
    // The other layer has no transitions and only moves on.
    EXPECT_EQ(animator.currentStateName(1), "Blink");
    // Blink lasts 1 s and has had every step: 0.25 + 0.125 + 0.125 = 0.5.
    EXPECT_EQ(animator.normalizedTime(1), 0.5f);
}

TEST_F(AnimatorTest, AnAnyStateTransitionDoesNotRestartItsOwnState) {
    animator.SetInteger("Win", 3);
    animator.Advance(0.25f);
    EXPECT_EQ(animator.currentStateName(), "Win");
    // Win is still 3, so the condition holds again on this step. Re-entering would put the phase
    // back to 0; going on gives 0.5 s of a 2 s clip, 0.25.
    animator.Advance(0.5f);
    EXPECT_EQ(animator.currentStateName(), "Win");
    EXPECT_EQ(animator.normalizedTime(), 0.25f);
}

TEST_F(AnimatorTest, ATriggerIsUsedUpByItsTransition) {
    animator.SetTrigger("Jump");
    animator.Advance(0.25f);
    EXPECT_EQ(animator.currentStateName(), "Jump");
    EXPECT_FALSE(animator.GetBool("Jump"));
}

TEST_F(AnimatorTest, TheFirstTransitionThatHoldsIsTaken) {
    animator.SetInteger("Win", 1);
    animator.SetTrigger("Jump");
    // Both any-state transitions hold here, but a layer takes one per step, and only the taken one
    // uses up its trigger.
    animator.Advance(0.25f);
    EXPECT_EQ(animator.currentStateName(), "Win");
    EXPECT_TRUE(animator.GetBool("Jump"));  // not taken, so still waiting
}

TEST_F(AnimatorTest, PlayEntersAStateAtAPhase) {
    // A layer of -1 lets Play search the layers in order; expectLayer is the one it should settle
    // on.
    struct Case {
        const char* state;
        int layer;
        float phase;
        int expectLayer;
        float expectTime;
    };
    const Case cases[] = {
        {"BeerCupAnim", -1, 0.37f, 1, 0.37f},  // only the second layer has it
        {"Shared", -1, 0.5f, 0, 0.5f},         // the first layer that has it
        {"Shared", 1, 0.25f, 1, 0.25f},
        {"Win", 0, 1.25f, 0, 0.25f},  // wrapped into one loop
        {"Walk", 0, 1.0f, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Setting the controller again returns both layers to their first state at phase 0, so no
        // case sees the phase left by the one before.
        animator.SetController(Character());
        animator.Play(c.state, c.layer, c.phase);
        EXPECT_EQ(animator.currentStateName(c.expectLayer), c.state);
        EXPECT_FLOAT_EQ(animator.normalizedTime(c.expectLayer), c.expectTime);
        // The other layer stays where it started.
        EXPECT_EQ(animator.normalizedTime(1 - c.expectLayer), 0.0f);
    }
    EXPECT_EQ(Warnings(), 0u);
}

TEST_F(AnimatorTest, PlayedStatesLoop) {
    animator.Play("BeerCupAnim", -1, 0.75f);
    animator.Advance(1.5f);  // three quarters of a 2 s clip
    // The phase runs from 0.75 to 1.5 and wraps to 0.5.
    EXPECT_FLOAT_EQ(animator.normalizedTime(1), 0.5f);
}

TEST_F(AnimatorTest, PlayingAnUnknownStateOrLayerChangesNothing) {
    animator.Play("Dance");
    // "Idle" exists, but layer 2 does not. Each of the three refused calls adds one warning.
    animator.Play("Idle", 2, 0.5f);
    animator.Play("Blink", 0, 0.5f);  // on the other layer only
    EXPECT_EQ(animator.currentStateName(0), "Idle");
    EXPECT_EQ(animator.normalizedTime(0), 0.0f);
    EXPECT_EQ(Warnings(), 3u);
}

TEST_F(AnimatorTest, RefusesAControllerThatDoesNotHoldTogether) {
    AnimatorController broken = Character();
    // No state is called "Run". The refused controller must not replace the one in use, which is
    // why the state can still be read afterwards.
    broken.layers[0].transitions[0].to = "Run";
    EXPECT_THROW(animator.SetController(broken), std::invalid_argument);
    EXPECT_EQ(animator.currentStateName(), "Idle");
}

TEST(AnimatorInWorld, TheWorldMovesActiveAnimatorsOnByScaledTime) {
    test::TestWorld world;
    world.AddSystem(std::make_unique<AnimationSystem>());
    auto& cup = world.scene().CreateObject("Cup").AddComponent<Animator>();
    auto& idle = world.scene().CreateObject("Idle").AddComponent<Animator>();
    cup.SetController(Character());
    idle.SetController(Character());
    idle.gameObject().SetActive(false);
    world.RunFrames(30);
    // Thirty frames amount to half of the 1 s Idle clip. The tolerance takes up the rounding of
    // the summed frame times.
    EXPECT_NEAR(cup.normalizedTime(), 0.5f, 1e-5f);
    EXPECT_EQ(idle.normalizedTime(), 0.0f);
}

// Each inconsistency is found, with the place it sits.
TEST(AnimatorController, CheckNamesTheFault) {
    // breakIt spoils a valid controller in one place; pointer is the path to that place, with
    // indices from 0, and what is the exact message.
    struct Case {
        std::function<void(AnimatorController&)> breakIt;
        const char* pointer;
        const char* what;
    };
    const Case cases[] = {
        {[](AnimatorController& c) { c.parameters[2].name = "Walking"; }, "/parameters/2/name",
         "parameter \"Walking\" is declared twice"},
        {[](AnimatorController& c) { c.layers[1].states.clear(); }, "/layers/1/states",
         "a layer needs at least one state"},
        {[](AnimatorController& c) { c.layers[1].states[2].name = "Blink"; }, "/layers/1/states/2/name",
         "state \"Blink\" is declared twice"},
        {[](AnimatorController& c) { c.layers[0].states[1].length = 0; }, "/layers/0/states/1/length",
         "the length must be above 0"},
        {[](AnimatorController& c) { c.layers[0].transitions[1].from = "Blink"; }, "/layers/0/transitions/1/from",
         "no state \"Blink\" on this layer"},
        {[](AnimatorController& c) { c.layers[0].transitions[0].to = "Run"; }, "/layers/0/transitions/0/to",
         "no state \"Run\" on this layer"},
        {[](AnimatorController& c) { c.layers[0].transitions[2].parameter = "Lose"; },
         "/layers/0/transitions/2/parameter", "no parameter \"Lose\""},
        {[](AnimatorController& c) { c.layers[0].transitions[2].mode = AnimatorConditionMode::If; },
         "/layers/0/transitions/2/mode", "the mode does not fit parameter \"Win\""},
        {[](AnimatorController& c) { c.layers[0].transitions[0].mode = AnimatorConditionMode::Equals; },
         "/layers/0/transitions/0/mode", "the mode does not fit parameter \"Walking\""},
    };
    // The untouched controller has to pass first, or a fault found below might not come from the
    // edit.
    EXPECT_FALSE(Character().Check().has_value());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        // A fresh copy per case keeps one edit from hiding the next.
        AnimatorController controller = Character();
        c.breakIt(controller);
        auto fault = controller.Check();
        // ASSERT rather than EXPECT, because the lines after it dereference the optional.
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->pointer, c.pointer);
        EXPECT_EQ(fault->what, c.what);
    }
}

}  // namespace
}  // namespace engine
