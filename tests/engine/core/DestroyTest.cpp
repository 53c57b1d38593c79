/*
 * Pins down what happens between a call to Scene::Destroy and the moment an object is gone.
 * Destroy only marks; the callbacks, the notice to the systems and the clearing of Refs come at
 * the end of the frame. The tests therefore mark something, run a frame and compare the event log,
 * which the recording behaviours and the watching system share so that their relative order shows.
 */
#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

namespace engine::test {
namespace {

using Log = std::vector<std::string>;

// Lists the objects the systems are told about.
struct DestroyWatcher : System {
    // Keeps a pointer to the caller's log, which must stay alive for as long as the system can be
    // called.
    explicit DestroyWatcher(Log& out) : log(&out) {}
    void OnObjectDestroyed(GameObject& g) override { log->push_back("system:" + g.name()); }
    Log* log;
};

// Names from the trace events of one kind, in the order they were traced. An event of that kind
// without a name makes at() throw and fails the test.
std::vector<std::string> TraceOf(const TestWorld& world, std::string_view kind) {
    std::vector<std::string> out;
    for (const TraceEvent& e : world.traced)
        if (e.kind == kind) out.push_back(e.data.at("name").get<std::string>());
    return out;
}

TEST(Destroy, TakesEffectAtEndOfFrameWithChildrenAndNullsRefs) {
    TestWorld world;
    world.AddSystem(std::make_unique<DestroyWatcher>(world.events));
    RecordingBehaviour& parent = world.CreateRecorded("p");
    RecordingBehaviour& child = world.CreateRecorded("c", &parent.transform());
    parent.recordFrames = child.recordFrames = true;
    Ref<GameObject> parentRef(parent.gameObject());
    Ref<Behaviour> childBehaviour(child);
    // Gets Start out of the way, so that the cleared log holds only the frame under test.
    world.RunFrames(1);
    world.events.clear();

    parent.action = [&](std::string_view callback) {
        // The parent updates first, so the child is already marked when its own turn would come.
        if (callback == "Update") world.scene().Destroy(parent.gameObject());
    };
    world.Frame(0.001f);  // short enough to have no fixed step
    // Callbacks run for the parent and then the child, and the systems hear of the objects only
    // after both are through.
    EXPECT_EQ(world.events, (Log{"p:Update", "p:OnDisable", "p:OnDestroy", "c:OnDisable", "c:OnDestroy",
                                 "system:p", "system:c"}))
        << "the child gets no Update once marked";
    EXPECT_EQ(parentRef, nullptr);
    EXPECT_EQ(childBehaviour, nullptr);
    EXPECT_EQ(world.scene().objectCount(), 0u);
    EXPECT_EQ(TraceOf(world, "object.destroyed"), (Log{"p", "c"}));
}

TEST(Destroy, MarkedObjectStaysReachableUntilTheFrameEnds) {
    TestWorld world;
    GameObject& g = world.scene().CreateObject("g");
    Ref<GameObject> ref(g);
    world.scene().Destroy(g);
    world.scene().Destroy(g);  // twice is harmless
    EXPECT_TRUE(ref);
    // The mark shows at once, although the Ref stays valid until the frame ends.
    EXPECT_TRUE(g.destroyed());
    world.RunFrames(1);
    EXPECT_FALSE(ref);
}

TEST(Destroy, RefToAReusedSlotStaysNull) {
    TestWorld world;
    Ref<GameObject> old(world.scene().CreateObject("old"));
    world.scene().Destroy(*old.Get());
    world.RunFrames(1);
    // Created after the old object is gone, so it may take over the old slot; the old Ref must not
    // start pointing at it.
    GameObject& fresh = world.scene().CreateObject("fresh");
    EXPECT_EQ(old, nullptr);
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_EQ(Ref<GameObject>(fresh).Get(), &fresh);
    EXPECT_FALSE(Ref<GameObject>() == Ref<GameObject>(fresh));
}

TEST(Destroy, WithADelayInScaledTime) {
    TestWorld world;
    world.time().SetTimeScale(0.5f);
    Ref<GameObject> ref(world.scene().CreateObject("g"));
    world.scene().Destroy(*ref.Get(), 0.25f);  // 0.5 s of real time at half speed: 30 frames
    // 29 frames make about 0.242 s of scaled time, just short of the delay.
    world.RunFrames(29);
    EXPECT_TRUE(ref);
    // A delayed Destroy does not even mark the object before its time is up.
    EXPECT_FALSE(ref->destroyed());
    world.RunFrames(1);
    EXPECT_FALSE(ref);
}

TEST(Destroy, OnDestroyMayDestroyAndCreateObjects) {
    TestWorld world;
    RecordingBehaviour& a = world.CreateRecorded("a");
    RecordingBehaviour& b = world.CreateRecorded("b");
    a.action = [&](std::string_view callback) {
        if (callback != "OnDestroy") return;
        // Marked while destruction is already under way, b must still go in this same frame
        // instead of waiting for the next one.
        world.scene().Destroy(b.gameObject());
        world.CreateRecorded("n");
    };
    world.RunFrames(1);
    world.events.clear();
    world.scene().Destroy(a.gameObject());
    world.RunFrames(1);
    // The new object awakes inside a's OnDestroy, before b's turn. It has no Start here because
    // the frame's start phase is already over.
    EXPECT_EQ(world.events, (Log{"a:OnDisable", "a:OnDestroy", "n:Awake", "n:OnEnable", "b:OnDisable", "b:OnDestroy"}));
    EXPECT_EQ(world.scene().objectCount(), 1u);
    EXPECT_EQ(world.scene().Find("n")->name(), "n");
}

TEST(Destroy, ComponentAloneKeepsItsObject) {
    TestWorld world;
    RecordingBehaviour& a = world.CreateRecorded("a");
    a.recordFrames = true;
    // Taken beforehand, because the component no longer exists after the frame.
    GameObject& g = a.gameObject();
    world.scene().Destroy(a);
    world.RunFrames(1);
    // Unlike an object marked during Update, a component marked before the frame still gets its
    // Start and Update, and leaves at the end.
    EXPECT_EQ(world.events, (Log{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:OnDisable", "a:OnDestroy"}));
    EXPECT_TRUE(g.GetAllComponents().empty());
    world.events.clear();
    world.RunFrames(1);
    EXPECT_TRUE(world.events.empty());
}

TEST(Destroy, ObjectCreatedAndDestroyedAreTraced) {
    TestWorld world;
    GameObject& g = world.scene().CreateObject("Ball");
    world.scene().Destroy(g);
    world.RunFrames(1);
    EXPECT_EQ(TraceOf(world, "object.created"), (Log{"Ball"}));
    EXPECT_EQ(TraceOf(world, "object.destroyed"), (Log{"Ball"}));
}

}  // namespace
}  // namespace engine::test
