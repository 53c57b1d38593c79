/*
 * Checks the stamps that events get on their way to a listener, delivery while the list of
 * listeners changes, and log lines arriving as events.
 */
#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

namespace engine::test {
namespace {

TEST(Trace, EventsAreStampedWithScaledTimeAndFrame) {
    TestWorld world;
    world.time().SetTimeScale(0.5f);
    world.RunFrames(30);
    world.trace().Emit("ui.state", {{"state", "InGame"}});
    const TraceEvent& e = world.traced.back();
    EXPECT_EQ(e.kind, "ui.state");
    EXPECT_EQ(e.frame, 30);
    // 30 frames of 1/60 s are 0.5 s, halved by the time scale.
    EXPECT_NEAR(e.time, 0.25, 1e-6);
    EXPECT_EQ(e.data.at("state"), "InGame");
}

TEST(Trace, ListenersMayUnsubscribeAndSubscribeWhileAnEventIsDelivered) {
    TraceBus bus;
    std::vector<std::string> seen;
    // Declared ahead of the lambda, which captures it by reference and reads it only on delivery,
    // after Subscribe has returned the id.
    int first = 0;
    first = bus.Subscribe([&](const TraceEvent& e) {
        seen.push_back("first:" + e.kind);
        bus.Unsubscribe(first);
        // A listener added during a delivery misses the event under way: "late" first hears "b",
        // and after "second", which subscribed earlier.
        bus.Subscribe([&](const TraceEvent& later) { seen.push_back("late:" + later.kind); });
    });
    bus.Subscribe([&](const TraceEvent& e) { seen.push_back("second:" + e.kind); });
    bus.Emit("a", {});
    bus.Emit("b", {});
    EXPECT_EQ(seen, (std::vector<std::string>{"first:a", "second:a", "second:b", "late:b"}));
}

TEST(Trace, LogLinesReachTheBusEvenWhenNotEchoed) {
    TestWorld world;
    world.log().SetEcho(false);
    world.log().Warning("store", "store file moved aside");
    const TraceEvent& e = world.traced.back();
    EXPECT_EQ(e.kind, "log");
    EXPECT_EQ(e.data.at("level"), "warning");
    EXPECT_EQ(e.data.at("module"), "store");
    EXPECT_EQ(e.data.at("message"), "store file moved aside");
}

}  // namespace
}  // namespace engine::test
