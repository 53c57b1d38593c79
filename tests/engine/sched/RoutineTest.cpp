#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

namespace engine::test {
namespace {

using Log = std::vector<std::string>;

Routine Steps(Log& log, float seconds) {
    log.push_back("step 1");
    co_await WaitForSeconds(seconds);
    log.push_back("step 2");
    co_await NextFrame();
    log.push_back("step 3");
}

// The label is taken by value so that it lives in the coroutine's frame. Callers pass literals,
// and a reference to the temporary string would dangle after the first wait.
Routine WaitThenLog(Log& log, std::string label, float seconds, bool realTime) {
    if (realTime) co_await WaitForSecondsRealtime(seconds);
    else co_await WaitForSeconds(seconds);
    log.push_back(label);
}

Routine Throws(Log& log) {
    co_await NextFrame();
    log.push_back("before");
    throw std::runtime_error("boom");
}

// Frame numbers at which `log` grew, counting frames run by the loop.
std::vector<int> RunAndNoteFrames(TestWorld& world, Log& log, int frames) {
    std::vector<int> at;
    for (int f = 1; f <= frames; ++f) {
        const size_t before = log.size();
        world.RunFrames(1);
        // Adds the frame number once per new line, so two lines in one frame give that number
        // twice. Lines logged before the first frame are not counted.
        for (size_t i = before; i < log.size(); ++i) at.push_back(f);
    }
    return at;
}

TEST(Routine, FirstStepRunsInsideStartRoutineThenWaitsScaledTime) {
    TestWorld world;
    GameObject& owner = world.scene().CreateObject("owner");
    Log log;
    RoutineHandle h = world.scheduler().StartRoutine(owner, Steps(log, 0.5f));
    EXPECT_EQ(log, (Log{"step 1"}));
    EXPECT_TRUE(h.IsRunning());
    EXPECT_EQ(RunAndNoteFrames(world, log, 40), (std::vector<int>{30, 31}))
        << "0.5 s is 30 frames; NextFrame resumes one frame later";
    EXPECT_EQ(log, (Log{"step 1", "step 2", "step 3"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST(Routine, RealTimeWaitsIgnoreTheTimeScale) {
    TestWorld world;
    // At half speed a scaled second takes 120 frames of 1/60 s, while a real-time second still
    // takes 60. The routine started first therefore finishes last.
    world.time().SetTimeScale(0.5f);
    GameObject& owner = world.scene().CreateObject("owner");
    Log log;
    world.scheduler().StartRoutine(owner, WaitThenLog(log, "scaled", 1.0f, false));
    world.scheduler().StartRoutine(owner, WaitThenLog(log, "real", 1.0f, true));
    EXPECT_EQ(RunAndNoteFrames(world, log, 130), (std::vector<int>{60, 120}));
    EXPECT_EQ(log, (Log{"real", "scaled"}));
}

TEST(Routine, ZeroWaitResumesInTheNextFrame) {
    TestWorld world;
    GameObject& owner = world.scene().CreateObject("owner");
    Log log;
    world.scheduler().StartRoutine(owner, WaitThenLog(log, "done", 0, false));
    // Even a wait of zero suspends the routine, so nothing is logged inside StartRoutine.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(RunAndNoteFrames(world, log, 3), (std::vector<int>{1}));
}

// Started from inside a frame (an Update), a one-frame wait still ends in the frame after.
TEST(Routine, AOneFrameWaitStartedInAnUpdateResumesInTheNextFrame) {
    struct Starter : Behaviour {
        std::vector<int64_t> frames;  // when the routine started, and when it resumed
        static Routine Wait(World& w, std::vector<int64_t>& at) {
            at.push_back(w.time().frameCount());
            co_await NextFrame();
            at.push_back(w.time().frameCount());
        }
        void Update() override {
            if (frames.empty()) Scheduler::Of(world()).StartRoutine(gameObject(), Wait(world(), frames));
        }
    };
    TestWorld world;
    Starter& starter = world.scene().CreateObject("starter").AddComponent<Starter>();
    world.RunFrames(4);
    ASSERT_EQ(starter.frames.size(), 2u);
    EXPECT_EQ(starter.frames[1], starter.frames[0] + 1);
}

TEST(Routine, StoppedRoutineNeverResumes) {
    TestWorld world;
    GameObject& owner = world.scene().CreateObject("owner");
    Log log;
    Scheduler& s = world.scheduler();
    RoutineHandle a = s.StartRoutine(owner, WaitThenLog(log, "a", 0.1f, false));
    RoutineHandle copy = a;
    // The handle is dropped at once, yet "b" still runs to its end: a handle does not keep its
    // routine alive.
    s.StartRoutine(owner, WaitThenLog(log, "b", 0.1f, false));
    RoutineHandle c = s.StartRoutine(owner, WaitThenLog(log, "c", 0.1f, false));
    copy.Stop();
    EXPECT_FALSE(a.IsRunning()) << "handles are shared views of one routine";
    s.StopRoutine(a);  // stopping twice is harmless
    world.Run(1);
    EXPECT_EQ(log, (Log{"b", "c"}));
    EXPECT_FALSE(c.IsRunning());
    c.Stop();  // and so is stopping an ended one
    // A default-made handle refers to no routine and may still be asked.
    EXPECT_FALSE(RoutineHandle().IsRunning());
}

TEST(Routine, StopAllRoutinesOfOneOwner) {
    TestWorld world;
    GameObject& a = world.scene().CreateObject("a");
    GameObject& b = world.scene().CreateObject("b");
    Log log;
    world.scheduler().StartRoutine(a, WaitThenLog(log, "a1", 0.1f, false));
    world.scheduler().StartRoutine(b, WaitThenLog(log, "b1", 0.1f, false));
    // This one waits in real time, so stopping by owner has to reach both kinds of wait.
    world.scheduler().StartRoutine(a, WaitThenLog(log, "a2", 0.1f, true));
    world.scheduler().StopAllRoutines(a);
    world.Run(1);
    EXPECT_EQ(log, (Log{"b1"}));
}

TEST(Routine, DiesSilentlyWithItsOwner) {
    TestWorld world;
    GameObject& owner = world.scene().CreateObject("owner");
    Log log;
    RoutineHandle h = world.scheduler().StartRoutine(owner, WaitThenLog(log, "late", 0.5f, false));
    world.RunFrames(5);
    // 5 frames are about 0.083 s, so the routine is still in the middle of its 0.5 s wait.
    world.scene().Destroy(owner);
    EXPECT_FALSE(h.IsRunning()) << "a marked owner ends its routines";
    world.Run(1);
    EXPECT_TRUE(log.empty());
    // Losing the owner is a normal end, so unlike an exception it leaves no log message.
    EXPECT_TRUE(world.LogMessages().empty());
}

TEST(Routine, ExceptionIsLoggedWithTheOwnerAndOthersGoOn) {
    TestWorld world;
    GameObject& owner = world.scene().CreateObject("Ball");
    Log log;
    RoutineHandle h = world.scheduler().StartRoutine(owner, Throws(log));
    // Started after the throwing routine and due in the same frame, so it shows that the exception
    // does not stop the scheduler from resuming the rest.
    world.scheduler().StartRoutine(owner, WaitThenLog(log, "other", 0, false));
    world.RunFrames(2);
    EXPECT_EQ(log, (Log{"before", "other"}));
    // A routine has no name of its own, so the word "routine" stands where a timer's message has
    // the timer's name.
    EXPECT_EQ(world.LogMessages(), (Log{"Ball: routine: boom"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST(Routine, OneThatNeverWaitsHasEndedWhenStartReturns) {
    TestWorld world;
    GameObject& owner = world.scene().CreateObject("owner");
    Log log;
    // Having co_return makes this a coroutine even though it never waits.
    auto immediate = [](Log& out) -> Routine {
        out.push_back("ran");
        co_return;
    };
    RoutineHandle h = world.scheduler().StartRoutine(owner, immediate(log));
    EXPECT_EQ(log, (Log{"ran"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST(Routine, StartedFromABehaviourThroughItsWorld) {
    struct Blinker : Behaviour {
        static Routine Blink(Ref<GameObject> target) {
            co_await WaitForSeconds(0.25f);
            // The target may be gone by the time the wait ends, so the reference is tested before
            // use.
            if (target) target->SetActive(false);
        }
        void Start() override { Scheduler::Of(world()).StartRoutine(gameObject(), Blink(gameObject())); }
    };
    TestWorld world;
    GameObject& lamp = world.scene().CreateObject("lamp");
    lamp.AddComponent<Blinker>();
    // 0.25 s is 15 frames, but the wait begins only when Start runs in the first frame, so the
    // lamp goes off in frame 16.
    world.RunFrames(15);
    EXPECT_TRUE(lamp.activeSelf());
    world.RunFrames(1);
    EXPECT_FALSE(lamp.activeSelf());
}

TEST(Routine, SchedulerOfAWorldWithoutOneThrows) {
    // A plain World comes without a scheduler; TestWorld brings its own.
    World bare;
    EXPECT_THROW(Scheduler::Of(bare), std::logic_error);
}

}  // namespace
}  // namespace engine::test
