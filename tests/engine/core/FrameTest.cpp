/*
 * Pins down the order of phases in one frame and the way time is cut into fixed steps. Systems and
 * behaviours write to a common log or count their calls, and the tests choose frame lengths around
 * the 0.02 s step so that the number of fixed steps is known in advance. Frame time is scaled and
 * gathered in an accumulator, which carries what is left over into the next frame.
 */
#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

namespace engine::test {
namespace {

using Log = std::vector<std::string>;

// Writes one entry per hook, so the position of each phase can be read from the log. The log
// belongs to the caller and must outlive the calls.
struct HookRecorder : System {
    explicit HookRecorder(Log& out) : log(&out) {}
    void OnInput(World&) override { log->push_back("input"); }
    void OnFixedStep(World&) override { log->push_back("physics"); }
    void OnRoutines(World&) override { log->push_back("routines"); }
    void OnTweens(World&) override { log->push_back("tweens"); }
    void OnRender(World&) override { log->push_back("render"); }
    void OnObjectDestroyed(GameObject& g) override { log->push_back("destroyed:" + g.name()); }
    Log* log;
};

struct FixedCounter : Behaviour {
    void FixedUpdate() override {
        ++steps;
        // Read inside the callback, because deltaTime has a different value once the fixed steps
        // are over.
        lastDelta = world().time().deltaTime();
    }
    int steps = 0;
    float lastDelta = 0;
};

TEST(Frame, PhasesRunInOrder) {
    TestWorld world;
    world.AddSystem(std::make_unique<HookRecorder>(world.events));
    RecordingBehaviour& a = world.CreateRecorded("a");
    a.recordFrames = true;
    a.action = [&](std::string_view callback) {
        // Destroying from Update makes the destruction phase show in the same frame: after the
        // tweens and before rendering.
        if (callback == "Update") world.scene().Destroy(a.gameObject());
    };
    world.events.clear();
    // Exactly one fixed step long, so FixedUpdate and physics appear once each.
    world.Frame(0.02f);
    EXPECT_EQ(world.events, (Log{"input", "a:Start", "a:FixedUpdate", "physics", "a:Update", "routines", "tweens",
                                 "a:OnDisable", "a:OnDestroy", "destroyed:a", "render"}));
}

// Systems made on first use (tweens, the screen) may be added from inside another system's hook.
struct AddsOnFirstStep : System {
    explicit AddsOnFirstStep(Log& out) : log(&out) {}
    void OnFixedStep(World& world) override {
        // Without this guard another recorder would join on each later fixed step.
        if (!added) {
            added = true;
            world.AddSystem(std::make_unique<HookRecorder>(*log));  // the third system: the list moves
        }
    }
    Log* log;
    bool added = false;
};

TEST(Frame, ASystemAddedDuringAHookJoinsTheWalkUnderWay) {
    TestWorld world;
    Log log;
    world.AddSystem(std::make_unique<AddsOnFirstStep>(log));
    world.Frame(0.02f);
    // The recorder is added during the fixed-step hook and still receives that hook, hence
    // "physics". Input is missing because that phase had already passed.
    EXPECT_EQ(log, (Log{"physics", "routines", "tweens", "render"}));
}

TEST(Frame, FixedStepsFollowAccumulatedScaledTimeAndAreCapped) {
    struct Case { float frameSeconds; int frames; float timeScale; int expectedSteps; };
    // Worked example: 0.05 s holds two steps of 0.02 s and leaves 0.01 s; a second such frame
    // brings that to 0.06 s, three more steps, five in all. A frame of 1 s would hold 50 steps, so
    // there the cap decides, separately for each frame.
    constexpr Case kCases[] = {
        {1.0f / 60.0f, 60, 1.0f, 50},  // 50 steps per second at 60 frames per second
        {1.0f / 60.0f, 1, 1.0f, 0},    // the first frame has not filled a step yet
        {0.05f, 1, 1.0f, 2},           // 0.01 s stays in the accumulator
        {0.05f, 2, 1.0f, 5},           // ...and completes a step in the next frame
        {1.0f / 60.0f, 60, 0.5f, 25},  // fixed steps follow scaled time
        {1.0f, 1, 1.0f, Time::kMaxFixedStepsPerFrame},
        {1.0f, 2, 1.0f, 2 * Time::kMaxFixedStepsPerFrame},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.frameSeconds << " s x " << c.frames << " at scale " << c.timeScale);
        // A fresh world per case, so no time left in the accumulator carries over from the case
        // before.
        TestWorld world;
        world.time().SetTimeScale(c.timeScale);
        auto& counter = world.scene().CreateObject("c").AddComponent<FixedCounter>();
        for (int i = 0; i < c.frames; ++i) world.Frame(c.frameSeconds);
        EXPECT_EQ(counter.steps, c.expectedSteps);
    }
}

TEST(Frame, DeltaTimeInsideFixedUpdateIsTheFixedStep) {
    TestWorld world;
    auto& counter = world.scene().CreateObject("c").AddComponent<FixedCounter>();
    world.Frame(0.05f);
    EXPECT_FLOAT_EQ(counter.lastDelta, 0.02f);
    // After the frame deltaTime is back to the full frame length, so the fixed value must not leak
    // out of the steps.
    EXPECT_FLOAT_EQ(world.time().deltaTime(), 0.05f);
}

TEST(Frame, DisabledBehaviourGetsNoFixedUpdate) {
    TestWorld world;
    auto& counter = world.scene().CreateObject("c").AddComponent<FixedCounter>();
    world.Frame(0.02f);
    counter.SetEnabled(false);
    world.Frame(0.02f);
    // The object is switched off before the behaviour is switched on again, so this frame tests
    // the object's flag alone, as the previous one tested the behaviour's.
    counter.gameObject().SetActive(false);
    counter.SetEnabled(true);
    world.Frame(0.02f);
    // Only the first of the three frames counts a step.
    EXPECT_EQ(counter.steps, 1);
}

TEST(Frame, ClocksAdvanceScaledAndRealTime) {
    TestWorld world;
    world.time().SetTimeScale(0.5f);
    world.Run(1.0);
    // The frame count and the real clock ignore the time scale: one second is 60 frames, while
    // scaled time reaches only half a second.
    EXPECT_EQ(world.time().frameCount(), 60);
    EXPECT_NEAR(world.time().realtimeSinceStartup(), 1.0, 1e-5);
    EXPECT_NEAR(world.time().time(), 0.5, 1e-5);
    EXPECT_FLOAT_EQ(world.time().deltaTime(), 0.5f / 60.0f);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime(), 1.0f / 60.0f);
}

}  // namespace
}  // namespace engine::test
