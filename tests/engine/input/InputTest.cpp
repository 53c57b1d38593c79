/*
 * Checks how Input turns a stream of timed or posted events into the state one frame sees. Events
 * come from a ScriptedInput, which Input owns as a source, or straight through Post; they take
 * effect when the next frame begins. InputProbe then reads that state in its Update and logs it
 * with the frame number, and the tests compare the log. The rule behind most expected logs is that
 * an event which would hide an earlier one in the same frame waits for the next frame.
 */
#include <string>
#include <vector>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "tests/support/TestWorld.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using Type = InputEvent::Type;

const char* PhaseName(TouchPhase p) {
    switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Cancelled: return "cancelled";
    }
    // Reached only by a value that is none of the enumerators above.
    return "?";
}

// Logs, from Update, what the frame's input shows: "frame:what".
class InputProbe : public Behaviour {
public:
    // Both are kept as pointers, so the log and the input must outlive the probe.
    InputProbe(std::vector<std::string>& log, const Input& in) : events(&log), input(&in) {}
    void Update() override {
        const auto frame = world().time().frameCount();
        const Vec2 p = input->pointerPosition();
        if (input->pointerPressed()) events->push_back(fmt::format("{}:pressed({},{})", frame, p.x, p.y));
        if (input->pointerReleased()) events->push_back(fmt::format("{}:released({},{})", frame, p.x, p.y));
        // A touch that ended or was cancelled is still listed in that one frame, which is how its
        // last phase gets into the log.
        for (const Touch& t : input->touches())
            events->push_back(fmt::format("{}:touch{} {}({},{})", frame, t.fingerId, PhaseName(t.phase),
                                          t.position.x, t.position.y));
        if (input->GetKeyDown(Key::H)) events->push_back(fmt::format("{}:H down", frame));
        if (input->GetKeyUp(Key::H)) events->push_back(fmt::format("{}:H up", frame));
    }

private:
    std::vector<std::string>* events;
    const Input* input;
};

class InputTest : public ::testing::Test {
protected:
    InputTest() {
        auto owned = std::make_unique<ScriptedInput>();
        // The raw pointer is taken before the move; from then on Input owns the script, and the
        // tests only borrow it.
        script = owned.get();
        input.AddSource(std::move(owned));
        world.scene().CreateObject("probe").AddComponent<InputProbe>(world.events, input);
    }
    TestWorld world;
    // Needs world to be declared above it, since the system is added to that world during member
    // initialisation.
    Input& input = world.AddSystem(std::make_unique<Input>());
    ScriptedInput* script = nullptr;
};

// Frame n starts at n/60 s: 0.1 s is frame 6 and 0.3 s is frame 18.
TEST_F(InputTest, SwipeShowsPressAndReleaseInTheirFrames) {
    script->Swipe(0.1, {10, 20}, {210, 20}, 0.2);
    world.RunFrames(30);
    EXPECT_THAT(world.events, ElementsAre("6:pressed(10,20)", "18:released(210,20)"));
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_TRUE(script->finished());
}

TEST(ScriptedInputTest, EventsScriptedAfterOthersWereDeliveredComeOnceAndInOrder) {
    // A long session scripts as it goes: delivered events are let go, pending ones keep their order.
    ScriptedInput script;
    std::vector<InputEvent> out;
    script.Press(0.1, Key::H);
    script.Poll(0.2, out);
    // One Press scripts both the key going down and the key coming up.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(script.finished());
    // Added in the order 0.5, 0.3, 0.05 but delivered by time. The last one lies before the
    // previous poll at 0.2 and must still arrive, ahead of the others.
    script.Tap(0.5, {1, 1}).Press(0.3, Key::H).At(0.05, InputEvent::Focus(false));
    out.clear();
    // An event due at exactly the polled time is included, so the key press at 0.3 comes now and
    // the tap at 0.5 stays pending.
    script.Poll(0.3, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].type, Type::FocusLost);  // already due when it was added
    EXPECT_EQ(out[1].type, Type::KeyDown);
    EXPECT_EQ(out[2].type, Type::KeyUp);
    EXPECT_FALSE(script.finished());
    out.clear();
    script.Poll(0.5, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, Type::PointerDown);
    EXPECT_EQ(out[1].type, Type::PointerUp);
    EXPECT_TRUE(script.finished());
}

TEST_F(InputTest, ReleaseInTheFrameOfItsPressWaitsOneFrame) {
    script->Tap(0.1, {5, 6});
    // All four events are due in frame 6, but a press and its release never share a frame, and the
    // second press also waits for the frame after the first release. The queue therefore drains
    // one event per frame, from 6 to 9.
    script->Swipe(0.1, {7, 8}, {9, 10}, 0);
    world.RunFrames(20);
    EXPECT_THAT(world.events, ElementsAre("6:pressed(5,6)", "7:released(5,6)", "8:pressed(7,8)",
                                          "9:released(9,10)"));
}

// Moves come at 0.125, 0.15 and 0.175 s: frames 8, 9 and 11.
TEST_F(InputTest, TouchPassesThroughItsPhases) {
    // Frame 7 starts at 0.117 s, before the first move, and frame 10 at 0.167 s, between the
    // second and the third, so the touch is stationary in both. The end at 0.2 s is frame 12.
    script->TouchSwipe(0.1, 3, {0, 0}, {40, 0}, 0.1);
    script->At(0.25, InputEvent::Touch(Type::TouchDown, 4, {1, 1}));
    script->At(0.3, InputEvent::Touch(Type::TouchCancel, 4, {2, 2}));
    world.RunFrames(20);
    EXPECT_THAT(world.events,
                ElementsAre("6:touch3 began(0,0)", "7:touch3 stationary(0,0)", "8:touch3 moved(10,0)",
                            "9:touch3 moved(20,0)", "10:touch3 stationary(20,0)", "11:touch3 moved(30,0)",
                            "12:touch3 ended(40,0)", "15:touch4 began(1,1)", "16:touch4 stationary(1,1)",
                            "17:touch4 stationary(1,1)", "18:touch4 cancelled(2,2)"));
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, KeyIsDownForOneFrame) {
    // 0.05 s is frame 3. The release is due at once too, but is held back to frame 4 so that the
    // press can be seen.
    script->Press(0.05, Key::H);
    world.RunFrames(6);
    EXPECT_THAT(world.events, ElementsAre("3:H down", "4:H up"));
    EXPECT_FALSE(input.GetKey(Key::H));
}

// Focus changes show for one frame each; keys held when the window goes away are let go then.
TEST_F(InputTest, LosingFocusShowsOnceAndLetsGoOfHeldKeys) {
    EXPECT_TRUE(input.hasFocus());
    input.Post(InputEvent::KeyPress(Type::KeyDown, Key::H));
    world.RunFrames(1);
    input.Post(InputEvent::Focus(false));
    // Ignored because focus is already lost: it neither counts as a change nor takes up a frame of
    // its own.
    input.Post(InputEvent::Focus(false));  // a backend repeating itself
    input.Post(InputEvent::Focus(true));
    world.RunFrames(1);
    EXPECT_FALSE(input.hasFocus());
    EXPECT_TRUE(input.focusChanged());
    // No key release was posted; losing focus produced it.
    EXPECT_TRUE(input.GetKeyUp(Key::H));
    EXPECT_FALSE(input.GetKey(Key::H));
    world.RunFrames(1);
    EXPECT_TRUE(input.hasFocus()) << "the regain waited for its own frame";
    EXPECT_TRUE(input.focusChanged());
    world.RunFrames(1);
    EXPECT_FALSE(input.focusChanged());
}

TEST_F(InputTest, BackendEventsAreSeenNextFrameInOrder) {
    world.RunFrames(1);
    input.Post(InputEvent::Pointer(Type::PointerDown, {1, 2}));
    input.Post(InputEvent::KeyPress(Type::KeyDown, Key::H));
    // Waits until frame 3, because the pointer press ahead of it is shown in frame 2. The key
    // event between them is not held up.
    input.Post(InputEvent::Pointer(Type::PointerUp, {3, 4}));
    // Posting alone changes nothing; the state moves on when a frame begins.
    EXPECT_FALSE(input.pointerPressed());
    world.RunFrames(1);
    EXPECT_TRUE(input.GetKey(Key::H));
    world.RunFrames(1);
    input.Post(InputEvent::KeyPress(Type::KeyUp, Key::H));
    world.RunFrames(2);
    EXPECT_THAT(world.events, ElementsAre("2:pressed(1,2)", "2:H down", "3:released(3,4)", "4:H up"));
}

TEST_F(InputTest, UnmatchedReleaseAndRepeatedPressAreIgnored) {
    // Nothing is held yet, so this release is dropped and frame 1 logs nothing.
    input.Post(InputEvent::Pointer(Type::PointerUp, {1, 1}));
    world.RunFrames(1);
    input.Post(InputEvent::Pointer(Type::PointerDown, {2, 2}));
    world.RunFrames(1);
    // The pointer is already down, so this gives no second press, and the hold goes on.
    input.Post(InputEvent::Pointer(Type::PointerDown, {3, 3}));
    world.RunFrames(1);
    EXPECT_THAT(world.events, ElementsAre("2:pressed(2,2)"));
    EXPECT_TRUE(input.pointerHeld());
}

}  // namespace
}  // namespace engine::test
