/*
 * Pins down when behaviours get Awake, OnEnable, Start, the updates and OnDisable. Awake and
 * OnEnable run at once, or when the surrounding ConstructionScope closes, and wait as long as the
 * object is inactive; Start waits for the next frame in which the behaviour is enabled. Recording
 * behaviours log their callbacks as "name:callback" and can run an action inside them, which lets
 * a test spawn objects or throw in mid-frame. The order of the log is what the tests compare.
 */
#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

namespace engine::test {
namespace {

using Log = std::vector<std::string>;

TEST(Lifecycle, SceneLoadAwakesAllThenStartsBeforeFirstUpdate) {
    TestWorld world;
    {
        // Holds back Awake until the block ends, so a whole scene can be built before its code
        // runs.
        Scene::ConstructionScope scope(world.scene());
        RecordingBehaviour& a = world.CreateRecorded("a");
        world.CreateRecorded("b");
        world.CreateRecorded("c", &a.transform());
        EXPECT_TRUE(world.events.empty()) << "Awake waits for the scope to close";
    }
    // Each behaviour gets its Awake and OnEnable as a pair before the next one's turn, in order of
    // creation.
    EXPECT_EQ(world.events, (Log{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "c:Awake", "c:OnEnable"}));
    world.events.clear();
    world.RunFrames(1);
    EXPECT_EQ(world.events, (Log{"a:Start", "b:Start", "c:Start"}));
    world.events.clear();
    world.RunFrames(1);
    EXPECT_TRUE(world.events.empty()) << "Start runs once";
}

TEST(Lifecycle, InstantiateFromUpdateAwakesInsideTheCallAndStartsNextFrame) {
    TestWorld world;
    RecordingBehaviour& spawner = world.CreateRecorded("a");
    spawner.recordFrames = true;
    bool spawned = false;
    spawner.action = [&](std::string_view callback) {
        // Update runs again in the second frame; the flag keeps it from spawning a second object.
        if (callback != "Update" || spawned) return;
        spawned = true;
        Scene::ConstructionScope scope(world.scene());
        world.CreateRecorded("n").recordFrames = true;
        // Logged just before the scope's destructor runs, which proves that Awake happens at the
        // closing and still inside a's Update.
        world.events.push_back("scope closing");
    };
    world.events.clear();
    world.RunFrames(2);
    // Frame 2 has the first fixed step: Start comes before the first FixedUpdate as well.
    EXPECT_EQ(world.events, (Log{"a:Start", "a:Update", "scope closing", "n:Awake", "n:OnEnable",  // frame 1
                                 "n:Start", "a:FixedUpdate", "n:FixedUpdate", "a:Update", "n:Update"}));
}

TEST(Lifecycle, AddComponentOutsideAScopeAwakesAtOnce) {
    TestWorld world;
    GameObject& g = world.scene().CreateObject("g");
    world.Record(g, "a");
    EXPECT_EQ(world.events, (Log{"a:Awake", "a:OnEnable"}));
}

TEST(Lifecycle, InactiveObjectsAwakeWhenFirstActivated) {
    TestWorld world;
    GameObject& parent = world.scene().CreateObject("parent");
    parent.SetActive(false);
    world.Record(parent, "p");
    world.CreateRecorded("c", &parent.transform());
    // Neither Awake nor Start may come while the parent is inactive, for the parent or for the
    // child.
    world.RunFrames(3);
    EXPECT_TRUE(world.events.empty());

    parent.SetActive(true);
    EXPECT_EQ(world.events, (Log{"p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable"}));
    world.events.clear();
    world.RunFrames(1);
    parent.SetActive(false);
    // No frame runs between the two calls, so the callbacks come from within SetActive itself.
    parent.SetActive(true);
    EXPECT_EQ(world.events, (Log{"p:Start", "c:Start", "p:OnDisable", "c:OnDisable", "p:OnEnable", "c:OnEnable"}))
        << "Awake and Start happen once; OnEnable and OnDisable on every change";
}

TEST(Lifecycle, ChildStaysInactiveWhenItsOwnFlagIsOff) {
    TestWorld world;
    GameObject& parent = world.scene().CreateObject("parent");
    RecordingBehaviour& child = world.CreateRecorded("c", &parent.transform());
    child.gameObject().SetActive(false);
    world.events.clear();
    parent.SetActive(false);
    // The child's own flag is still off, so switching the parent off and on changes nothing for it
    // and no callback may fire.
    parent.SetActive(true);
    EXPECT_TRUE(world.events.empty());
    EXPECT_FALSE(child.gameObject().activeInHierarchy());
}

TEST(Lifecycle, DisabledBehaviourGetsNoUpdateAndStartsWhenEnabled) {
    TestWorld world;
    RecordingBehaviour& a = world.CreateRecorded("a");
    a.recordFrames = true;
    // Disabled before its first frame, so Start is still owed and must come once it is enabled
    // again.
    a.SetEnabled(false);
    world.RunFrames(2);
    EXPECT_EQ(world.events, (Log{"a:Awake", "a:OnEnable", "a:OnDisable"}));
    world.events.clear();
    a.SetEnabled(true);
    world.RunFrames(1);
    // Start comes late but still before the updates. The two earlier frames filled the accumulator
    // to 0.033 s and used one step; with this frame the remaining 0.013 s grows to 0.03 s, enough
    // for exactly one more.
    EXPECT_EQ(world.events, (Log{"a:OnEnable", "a:Start", "a:FixedUpdate", "a:Update"}));
}

TEST(Lifecycle, ReparentingUnderAnInactiveParentDisables) {
    TestWorld world;
    GameObject& hidden = world.scene().CreateObject("hidden");
    hidden.SetActive(false);
    RecordingBehaviour& a = world.CreateRecorded("a");
    world.events.clear();
    a.transform().SetParent(&hidden.transform());
    EXPECT_EQ(world.events, (Log{"a:OnDisable"}));
    // The object's own active flag was never touched, so leaving the inactive parent is enough to
    // enable it again.
    a.transform().SetParent(nullptr);
    EXPECT_EQ(world.events, (Log{"a:OnDisable", "a:OnEnable"}));
}

TEST(Lifecycle, ExceptionInUpdateIsLoggedWithObjectAndCallbackAndFramesGoOn) {
    TestWorld world;
    RecordingBehaviour& ball = world.CreateRecorded("Ball");
    RecordingBehaviour& other = world.CreateRecorded("other");
    ball.recordFrames = other.recordFrames = true;
    ball.action = [](std::string_view callback) {
        if (callback == "Update") throw std::runtime_error("what");
    };
    world.events.clear();
    world.Frame(0.005f);  // frames too short for a fixed step
    world.Frame(0.005f);
    // Ball's exception neither stops the other behaviour in the same frame nor disables Ball,
    // which updates and throws again in the next.
    EXPECT_EQ(world.events, (Log{"Ball:Start", "other:Start", "Ball:Update", "other:Update", "Ball:Update",
                                 "other:Update"}));
    // One line per throw, built from the object's name, the callback and the exception's text.
    EXPECT_EQ(world.LogMessages(), (Log{"Ball: Update: what", "Ball: Update: what"}));
}

TEST(Lifecycle, ExceptionInAwakeIsLoggedAndTheBehaviourStillEnables) {
    TestWorld world;
    GameObject& g = world.scene().CreateObject("Mgr");
    {
        // The scope is needed here: without it Awake would run inside Record, before the throwing
        // action is assigned.
        Scene::ConstructionScope scope(world.scene());
        world.Record(g, "a").action = [](std::string_view callback) {
            if (callback == "Awake") throw std::runtime_error("no file found");
        };
        world.Record(g, "b");
    }
    // The failed Awake still counts as done: OnEnable follows it, and b is not affected.
    EXPECT_EQ(world.events, (Log{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
    // The line names the object, Mgr, and not the behaviour's recorded name "a".
    EXPECT_EQ(world.LogMessages(), (Log{"Mgr: Awake: no file found"}));
}

TEST(Lifecycle, FindSkipsInactiveAndMarkedObjects) {
    TestWorld world;
    Scene& scene = world.scene();
    GameObject& a = scene.CreateObject("x");
    GameObject& b = scene.CreateObject("x");
    b.SetTag("Player");
    // Of two objects with the same name, the one created first is found.
    EXPECT_EQ(scene.Find("x"), &a);
    a.SetActive(false);
    EXPECT_EQ(scene.Find("x"), &b);
    EXPECT_EQ(scene.FindWithTag("Player"), &b);
    scene.Destroy(b);
    // No frame has run since Destroy, so the mark alone hides b. With a inactive, nothing is left
    // to find.
    EXPECT_EQ(scene.Find("x"), nullptr);
    EXPECT_TRUE(scene.FindGameObjectsWithTag("Player").empty());
}

}  // namespace
}  // namespace engine::test
