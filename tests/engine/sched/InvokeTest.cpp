/*
 * Exercises named one-shot timers on the Scheduler of a simulated world, where frames run only
 * when the test asks for them. Callbacks append to a local log, so its contents show both whether
 * and in which order they ran. A timer is identified by its owner together with its name, and it
 * ends by running, being cancelled, being replaced or losing its owner.
 */
#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

namespace engine::test {
namespace {

using Log = std::vector<std::string>;

TEST(Invoke, RunsOnceAfterTheDelay) {
    TestWorld world;
    GameObject& g = world.scene().CreateObject("g");
    Log log;
    world.scheduler().Invoke(g, "Fire", 0.5f, [&] { log.push_back("fire"); });
    EXPECT_TRUE(world.scheduler().IsInvoking(g, "Fire"));
    EXPECT_FALSE(world.scheduler().IsInvoking(g, "Other"));
    // A frame is 1/60 s, so 29 frames reach about 0.483 s and the 30th reaches the delay of 0.5 s.
    world.RunFrames(29);
    EXPECT_TRUE(log.empty());
    world.RunFrames(1);
    EXPECT_EQ(log, (Log{"fire"}));
    EXPECT_FALSE(world.scheduler().IsInvoking(g, "Fire"));
    // A further second shows that the timer does not repeat.
    world.Run(1);
    EXPECT_EQ(log.size(), 1u);
}

TEST(Invoke, SameNameOnTheSameObjectReplaces) {
    TestWorld world;
    GameObject& a = world.scene().CreateObject("a");
    GameObject& b = world.scene().CreateObject("b");
    Log log;
    Scheduler& s = world.scheduler();
    s.Invoke(a, "Tick", 0.1f, [&] { log.push_back("a first"); });
    s.Invoke(b, "Tick", 0.2f, [&] { log.push_back("b"); });
    // Drops the pending "a first" although it was due sooner. The timer of b has the same name but
    // another owner, so it stays.
    s.Invoke(a, "Tick", 0.3f, [&] { log.push_back("a second"); });
    world.Run(1);
    EXPECT_EQ(log, (Log{"b", "a second"}));
}

TEST(Invoke, CancelledTimerNeverRuns) {
    TestWorld world;
    GameObject& g = world.scene().CreateObject("g");
    Log log;
    world.scheduler().Invoke(g, "Fire", 0.1f, [&] { log.push_back("fire"); });
    world.scheduler().CancelInvoke(g, "Fire");
    // Cancelling a name with nothing pending is accepted.
    world.scheduler().CancelInvoke(g, "Fire");
    EXPECT_FALSE(world.scheduler().IsInvoking(g, "Fire"));
    world.Run(1);
    EXPECT_TRUE(log.empty());
}

TEST(Invoke, DueItemsRunInTheOrderTheyWereScheduled) {
    TestWorld world;
    GameObject& g = world.scene().CreateObject("g");
    Log log;
    // The log is a parameter, not a capture: a coroutine keeps its parameters in its own frame,
    // but a lambda's captures live in the closure object.
    auto wait = [](Log& out, float seconds) -> Routine {
        co_await WaitForSeconds(seconds);
        out.push_back("routine");
    };
    Scheduler& s = world.scheduler();
    s.Invoke(g, "late", 0.15f, [&] { log.push_back("late"); });
    s.StartRoutine(g, wait(log, 0.05f));
    s.Invoke(g, "early", 0.01f, [&] { log.push_back("early"); });
    world.Frame(0.2f);  // all three are due in this one frame
    EXPECT_EQ(log, (Log{"late", "routine", "early"}));
}

TEST(Invoke, WorkScheduledWhileTimersRunWaitsForTheNextFrame) {
    TestWorld world;
    GameObject& g = world.scene().CreateObject("g");
    Log log;
    Scheduler& s = world.scheduler();
    s.Invoke(g, "Again", 0, [&] {
        log.push_back("first");
        s.Invoke(g, "Again", 0, [&] { log.push_back("second"); });
    });
    world.RunFrames(1);
    EXPECT_EQ(log, (Log{"first"}));
    // The running timer must give up its name without clearing the new one scheduled under it.
    EXPECT_TRUE(s.IsInvoking(g, "Again"));
    world.RunFrames(1);
    EXPECT_EQ(log, (Log{"first", "second"}));
}

TEST(Invoke, ExceptionIsLoggedAndTimersDieWithTheirOwner) {
    TestWorld world;
    GameObject& ball = world.scene().CreateObject("Ball");
    GameObject& gone = world.scene().CreateObject("gone");
    Log log;
    world.scheduler().Invoke(ball, "Die", 0.1f, [] { throw std::runtime_error("what"); });
    world.scheduler().Invoke(gone, "Late", 0.5f, [&] { log.push_back("late"); });
    // 10 frames are about 0.167 s: past the throwing timer at 0.1 s, but before the one at 0.5 s.
    world.RunFrames(10);
    world.scene().Destroy(gone);
    // The timer counts as gone as soon as Destroy returns, before another frame runs.
    EXPECT_FALSE(world.scheduler().IsInvoking(gone, "Late"));
    world.Run(1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(world.LogMessages(), (Log{"Ball: Die: what"}));
}

}  // namespace
}  // namespace engine::test
