/*
 * Runs single tweens through the TweenSystem of a small world and checks the values they leave on
 * transforms, graphics, labels and a material. A test creates its targets, starts tweens with
 * chained settings, lets time pass with Run, and compares the result with hand-worked values.
 * Together the tests fix the life of a tween: delay, start value, loops, restart, rewind, kill and
 * complete, then removal from the system. Later tests cover destroyed targets, callbacks that
 * throw or change the set of tweens, and time scaling.
 */
#include <stdexcept>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "tests/engine/tween/TweenTargets.h"

using namespace engine;
using tweentest::ExpectNear;
using tweentest::Graphic;
using tweentest::Label;

namespace {

// Adds nothing to the shared fixture; it gives this suite its own name.
class Tweens : public tweentest::TweenWorld {};

}  // namespace

TEST_F(Tweens, MoveWithDelayAndTheDefaultEase) {
    Transform& t = Make("ball").transform();
    t.SetPosition({1, 1, 1});
    tweens.Move(t, Vec3{3, 1, 5}, 1.0f).SetDelay(0.5f);
    Run(0.5);
    ExpectNear(t.position(), {1, 1, 1});
    Run(0.5);  // half way through: out-quad gives 0.75
    // With e = 0.75, x is 1 + 2 * 0.75 = 2.5 and z is 1 + 4 * 0.75 = 4.
    ExpectNear(t.position(), {2.5f, 1, 4});
    ASSERT_EQ(tweens.Of(t).size(), 1u);
    EXPECT_EQ(tweens.Of(t)[0]->timing().ease, kDefaultEase);
    Run(0.5);
    ExpectNear(t.position(), {3, 1, 5});
    EXPECT_EQ(tweens.playingCount(), 0u);
}

TEST_F(Tweens, AMoveOfOneAxisLeavesTheOthers) {
    GameObject& parent = Make("glass");
    parent.transform().SetPosition({0, 10, 0});
    Transform& t = Make("ball").transform();
    t.SetParent(&parent.transform(), false);
    t.SetLocalPosition({2, 1, 3});
    // The target is in world space although the parent stands at y = 10: the ball starts at world
    // y 10 + 1 = 11, so half way it is at (11 - 0.25) / 2 = 5.375. The three tweens share a
    // transform, and each must write its own axis without undoing the others.
    tweens.Move(t, Axis::Y, -0.25f, 1.0f).SetEase(Ease::Linear);  // world y
    tweens.LocalMove(t, Axis::X, 4, 1.0f).SetEase(Ease::Linear);
    tweens.Scale(t, Axis::Z, 3, 1.0f).SetEase(Ease::Linear);
    Run(0.5);
    ExpectNear(t.position(), {3, (11 - 0.25f) / 2, 3});
    ExpectNear(t.localScale(), {1, 1, 2});
    Run(0.5);
    ExpectNear(t.position(), {4, -0.25f, 3});
}

TEST_F(Tweens, BackAndForthWithoutEnd) {
    Transform& finger = Make("Finger").transform();
    finger.SetLocalPosition({20, 5, 0});
    tweens.LocalMove(finger, Axis::X, -85, 1.0f).SetEase(Ease::InOutSine).SetLoops(kEndless, LoopType::Yoyo);
    struct Sample { double at; float x; };
    // The range is 20 - (-85) = 105 and its middle -32.5. At 2.25 s the third pass is a quarter
    // done, where in-out-sine gives 0.1464466: 20 - 105 * 0.1464466 = 4.6231.
    constexpr Sample kSamples[] = {{0.5, -32.5f}, {1.0, -85}, {1.5, -32.5f}, {2.0, 20}, {2.25, 4.6231f}, {3.0, -85}};
    double now = 0;
    for (const Sample& s : kSamples) {
        SCOPED_TRACE(s.at);
        Run(s.at - now);
        now = s.at;
        EXPECT_NEAR(finger.localPosition().x, s.x, 1e-3f);
    }
    EXPECT_EQ(finger.localPosition().y, 5);
}

TEST_F(Tweens, AFromValueJumpsAtOnce) {
    Transform& bottle = Make("Bottle").transform();
    bottle.SetLocalScale({2, 3, 4});
    auto& tween = tweens.Scale(bottle, Vec3{8.5f, 13.75f, 8.5f}, 0.6f).From(Vec3{}).SetEase(Ease::OutBounce);
    EXPECT_EQ(bottle.localScale(), Vec3{});  // applied in the call, before any frame
    EXPECT_EQ(tween.startValue(), Vec3{});
    Run(0.25);
    // Asks the ease itself for the factor, so this test depends on how the tween applies it and
    // not on the bounce formula.
    float e = Evaluate(Ease::OutBounce, 0.25f / 0.6f);
    ExpectNear(bottle.localScale(), Vec3{8.5f, 13.75f, 8.5f} * e);
    Run(0.5);
    ExpectNear(bottle.localScale(), {8.5f, 13.75f, 8.5f});
}

TEST_F(Tweens, AFromTweenWithoutAValueReturnsToTheCurrentOne) {
    Transform& text = Make("UpdateText").transform();
    text.SetLocalScale({0.5f, 0.5f, 0.5f});
    // Without a value, From swaps the ends: the given 1.5 becomes the start and is applied at
    // once, and the current 0.5 becomes the goal.
    tweens.Scale(text, 1.5f, 0.35f).From().SetEase(Ease::Linear);
    EXPECT_EQ(text.localScale(), (Vec3{1.5f, 1.5f, 1.5f}));
    Run(0.5);
    EXPECT_EQ(text.localScale(), (Vec3{0.5f, 0.5f, 0.5f}));
}

TEST_F(Tweens, ARelativeFullTurn) {
    Transform& shine = Make("ShineEffect").transform();
    // A turn of -360 degrees ends in the orientation it began with, so the angle has to be kept as
    // a number for anything to move. At 4 s per turn, 1 s gives -90 and 2 s gives -180, the same
    // as 180; 4.5 s is 0.5 s into the next turn, -45.
    tweens.LocalRotate(shine, Vec3{0, 0, -360}, 4.0f, RotateMode::FullTurns)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(kEndless);
    Run(1);
    tweentest::ExpectSameRotation(shine.localRotation(), Quat::Euler({0, 0, -90}));
    Run(1);
    tweentest::ExpectSameRotation(shine.localRotation(), Quat::Euler({0, 0, 180}));
    Run(2.5);  // into the second turn
    tweentest::ExpectSameRotation(shine.localRotation(), Quat::Euler({0, 0, -45}));
}

TEST_F(Tweens, AFastRotationTakesTheShortWay) {
    Transform& t = Make("finger").transform();
    t.SetLocalEulerAngles({0, 0, 350});
    // From 350 to 10 is 20 degrees by the short way and 340 by the long one, so half way lies at
    // 0.
    tweens.LocalRotate(t, Vec3{0, 0, 10}, 1.0f).SetEase(Ease::Linear);
    Run(0.5);
    tweentest::ExpectSameRotation(t.localRotation(), Quat::Identity());  // through 0, not through 180
    Run(0.5);
    tweentest::ExpectSameRotation(t.localRotation(), Quat::Euler({0, 0, 10}));
}

TEST_F(Tweens, KillStopsWhereItIsAndCompleteJumpsToTheEnd) {
    Transform& a = Make("a").transform();
    Transform& b = Make("b").transform();
    Transform& c = Make("c").transform();
    std::vector<std::string> log;
    auto& killed = tweens.LocalMove(a, Vec3{8, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("a"); });
    auto& completed = tweens.LocalMove(b, Vec3{8, 0, 0}, 1.0f).OnComplete([&] { log.push_back("b"); });
    auto& killedCompleting = tweens.LocalMove(c, Vec3{8, 0, 0}, 1.0f).OnComplete([&] { log.push_back("c"); });
    // The plain references stay usable until the next Run sweeps ended tweens away. After that
    // only the Ref may be asked, and it turns false.
    Ref<Tween> handle(killed);
    Run(0.25);
    killed.Kill();
    completed.Complete();
    // With true, Kill first jumps to the end and calls OnComplete; the plain Kill above leaves the
    // value at 8 * 0.25 = 2 and calls nothing.
    killedCompleting.Kill(true);
    EXPECT_FALSE(killed.IsPlaying());
    EXPECT_EQ(a.localPosition().x, 2);
    EXPECT_EQ(b.localPosition().x, 8);
    EXPECT_EQ(c.localPosition().x, 8);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "c"}));
    completed.Complete();  // once only
    Run(1);
    EXPECT_EQ(a.localPosition().x, 2);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_FALSE(handle);  // swept
}

TEST_F(Tweens, CompletingAnEndlessLoopEndsItsCurrentPass) {
    Transform& t = Make("box").transform();
    int completions = 0;
    auto& pulse = tweens.Scale(t, 0.5f, 1.0f).SetLoops(kEndless, LoopType::Yoyo).OnComplete([&] { ++completions; });
    Run(1.5);  // on the way back
    // The second pass runs from 0.5 back to 1, so completing it ends at the scale the box started
    // with, not at the 0.5 given as the target.
    pulse.Complete();
    ExpectNear(t.localScale(), {1, 1, 1});
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, RestartThenKillPutsTheStartValuesBack) {
    GameObject& finger = Make("Finger");
    Transform& t = finger.transform();
    t.SetLocalPosition({20, 0, 0});
    auto& graphic = finger.AddComponent<Graphic>();
    graphic.colour.a = 0;
    tweens.LocalMove(t, Axis::X, -85, 1.0f).SetLoops(kEndless, LoopType::Yoyo).SetId("fingerObjMove");
    tweens.Fade(graphic, 1, 0.5f).SetId("fingerObjMove");
    tweens.Scale(t, 2.0f, 0.5f).From(Vec3{0, 0, 0}).SetId(7);  // ends, and is swept, before the restart
    // By now the fade and the scale have ended, while the move is 0.375 s into its way back, so
    // the id finds the move alone.
    Run(1.375);
    ASSERT_NE(t.localPosition().x, 20);
    for (Tween* tween : tweens.WithId("fingerObjMove")) {
        tween->Restart();
        tween->Kill();
    }
    EXPECT_EQ(t.localPosition().x, 20);
    // The fade had already completed: it was swept, so nothing was there to restart.
    EXPECT_EQ(graphic.colour.a, 1);
    ASSERT_EQ(tweens.WithId(7).size(), 0u);
    Run(1);
    EXPECT_EQ(t.localPosition().x, 20);
}

TEST_F(Tweens, RestartKeepsTheDelayAndRewindPauses) {
    Transform& t = Make("box").transform();
    auto& tween = tweens.LocalMove(t, Vec3{4, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Ref<Tween> handle(tween);
    // The first 0.5 s is delay and the next 0.5 s is half the move, hence 2.
    Run(1);
    EXPECT_EQ(t.localPosition().x, 2);
    handle->Restart();
    EXPECT_EQ(t.localPosition().x, 0);
    Run(0.5);
    EXPECT_EQ(t.localPosition().x, 0);  // the delay again
    Run(0.25);
    EXPECT_EQ(t.localPosition().x, 1);
    // Rewind also goes back to the start but leaves the tween paused, so the 2 s that follow
    // change nothing. A paused tween is not swept, which is why the handle can still restart it.
    handle->Rewind();
    EXPECT_FALSE(handle->IsPlaying());
    EXPECT_EQ(t.localPosition().x, 0);
    Run(2);
    EXPECT_EQ(t.localPosition().x, 0);
    handle->Restart();
    // The 1.5 s cover the 0.5 s delay and the whole 1 s move.
    Run(1.5);
    EXPECT_EQ(t.localPosition().x, 4);
}

TEST_F(Tweens, SelectionByTargetTellsTransformFromComponent) {
    GameObject& text = Make("Text");
    auto& graphic = text.AddComponent<Graphic>();
    tweens.Scale(text.transform(), 1.5f, 1.0f);
    tweens.Fade(graphic, 0.5f, 1.0f);
    tweens.LocalMove(Make("other").transform(), Vec3{1, 1, 1}, 1.0f);
    EXPECT_EQ(tweens.Of(text.transform()).size(), 1u);
    EXPECT_EQ(tweens.Of(graphic).size(), 1u);
    // Asking for the game object finds the tweens of its transform and of its components together,
    // here one of each.
    EXPECT_EQ(tweens.Of(text).size(), 2u);
    for (Tween* t : tweens.Of(text)) t->Kill();
    // Killed tweens leave the count at once, before a Run has swept them; the move of the other
    // object remains.
    EXPECT_EQ(tweens.playingCount(), 1u);
}

TEST_F(Tweens, IdsOfTextAndNumberNeverMatch) {
    Transform& t = Make("box").transform();
    tweens.Scale(t, 2.0f, 1.0f).SetId("1");
    tweens.Scale(t, 2.0f, 1.0f).SetId(1);
    tweens.Scale(t, 2.0f, 1.0f);
    EXPECT_EQ(tweens.WithId("1").size(), 1u);
    EXPECT_EQ(tweens.WithId(1).size(), 1u);
    // An empty id matches nothing, not even the third tween, which was given no id.
    EXPECT_EQ(tweens.WithId(TweenId{}).size(), 0u);
}

TEST_F(Tweens, AFadeChangesAlphaAlone) {
    auto& graphic = Make("Arrow").AddComponent<Graphic>();
    graphic.colour = {0.2f, 0.4f, 0.6f, 0};
    tweens.Fade(graphic, 1, 0.5f).SetEase(Ease::Linear);
    Run(0.25);
    EXPECT_EQ(graphic.colour, (Rgba{0.2f, 0.4f, 0.6f, 0.5f}));
}

TEST_F(Tweens, AMaterialFloat) {
    GameObject& block = Make("Block");
    tweentest::Material material;
    material.SetFloat("_FlatRimSize", 0.2f);
    tweens.MaterialFloat(block, material, "_FlatRimSize", 1, 0.65f);
    Run(1);
    EXPECT_FLOAT_EQ(material.GetFloat("_FlatRimSize"), 1);
    // The tween must write to the existing name and not add a second entry.
    EXPECT_EQ(material.floats.size(), 1u);
}

TEST_F(Tweens, ACounterWritesWholeNumbersAfterItsDelay) {
    auto& label = Make("CollectibleText").AddComponent<Label>();
    label.text = "12";
    std::vector<std::string> shown;
    // Several updates can show the same number, so the callback records only changes. It runs
    // after the label is written, which is why the old "12" never gets into the list.
    tweens.Counter(label, 998, 1002, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear).OnUpdate([&] {
        if (shown.empty() || shown.back() != label.text) shown.push_back(label.text);
    });
    auto& earned = Make("Earned").AddComponent<Label>();
    // Completing at once writes the end value without any time passing. The separator is optional:
    // the counter above passes none and shows "1000".
    tweens.Counter(earned, 0, 1234567, 0.5f, ",").Complete();
    EXPECT_EQ(earned.text, "1,234,567");
    Run(0.375);
    EXPECT_EQ(label.text, "12");  // nothing written during the delay
    Run(0.625);
    EXPECT_EQ(shown, (std::vector<std::string>{"998", "999", "1000", "1001", "1002"}));
    EXPECT_EQ(tweens.Of(label).size(), 0u);
}

TEST_F(Tweens, ASetterAndGetterTween) {
    GameObject& cover = Make("Transition");
    float size = 0;
    // The getter supplies the start value and the setter receives each new one. Both capture size
    // by reference, so it must live as long as the tween runs.
    tweens.Value<float>(Ref(cover), [&] { return size; }, [&](const float& v) { size = v; }, 1066.25f, 0.65f);
    Run(0.75);
    EXPECT_FLOAT_EQ(size, 1066.25f);
}

TEST_F(Tweens, ShakesReturnToTheStart) {
    Transform& glass = Make("BallCup").transform();
    glass.SetLocalPosition({3, -0.6f, 7});
    glass.SetLocalEulerAngles({0, 90, 0});
    // Both shakes act on the same transform at once, one on its rotation and one on its position,
    // and neither may disturb what the other puts back.
    tweens.ShakeRotation(glass, 1.1f, {.strength = 15, .vibrato = 10, .randomness = 90, .snapping = false, .fadeOut = true});
    tweens.ShakePosition(glass, 1.1f, {.strength = 5, .vibrato = 10, .randomness = 90, .snapping = false, .fadeOut = true});
    Run(0.375);
    Vec3 offset = glass.localPosition() - Vec3{3, -0.6f, 7};
    EXPECT_GT(offset.Length(), 0.1f);
    // The sample at 0.375 s lies within the shake, where the offset may not exceed the strength of
    // 5. The further 1 s passes the end at 1.1 s.
    EXPECT_LE(offset.Length(), 5.0f);
    Run(1);
    ExpectNear(glass.localPosition(), {3, -0.6f, 7});
    tweentest::ExpectSameRotation(glass.localRotation(), Quat::Euler({0, 90, 0}));
}

TEST_F(Tweens, ASnappedShakeMovesInWholeUnits) {
    Transform& t = Make("box").transform();
    tweens.ShakePosition(t, 1, {.strength = 3, .vibrato = 10, .randomness = 90, .snapping = true, .fadeOut = false});
    for (int i = 0; i < 8; ++i) {
        // Sampling every eighth of a second also catches positions between the ends of the swings,
        // which must be whole numbers too.
        Run(0.125);
        Vec3 p = t.localPosition();
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
        EXPECT_EQ(p.z, std::round(p.z));
    }
}

TEST_F(Tweens, APathFromWhereTheTransformStands) {
    Transform& finger = Make("Finger").transform();
    finger.SetLocalPosition({140, -90, 3});
    std::vector<Vec3> points{{-10, 5, 3}, {-50, -40, 3}, {-10, -90, 3}, {140, 5, 3}, {185, -40, 3}, {140, -90, 3}};
    auto& path = tweens.LocalPath(finger, points, 2.0f, {.closed = true, .resolution = 10})
                     .SetEase(Ease::Linear)
                     .SetLoops(kEndless);
    Run(1);
    // The curve starts from the finger's position, so it is asked for only after the tween has
    // run. Every point has z = 3, and the finger must keep that value exactly.
    ASSERT_NE(path.curve(), nullptr);
    EXPECT_EQ(finger.localPosition().z, 3);
    // With a linear ease, 1 s of 2 is half of the path's length. After 2 s the loop is back at the
    // start, which is also the last point listed.
    ExpectNear(finger.localPosition(), path.curve()->At(0.5f));
    Run(1);
    ExpectNear(finger.localPosition(), {140, -90, 3}, 1e-3f);
}

TEST_F(Tweens, ADestroyedTargetStopsSilently) {
    GameObject& coin = Make("Coin");
    GameObject& other = Make("other");
    int calls = 0;
    tweens.Scale(coin.transform(), 0.0f, 0.3f).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    auto& seq = tweens.NewSequence();
    // The sequence has no target of its own here, only a child that moves the coin. It must end
    // with the coin although it loops without end, or the final count would not reach 0.
    seq.Append(tweens.LocalMove(coin.transform(), Vec3{1, 0, 0}, 1.0f)).SetLoops(kEndless).OnComplete([&] { ++calls; });
    tweens.Scale(other.transform(), 2.0f, 1.0f);
    Run(0.125);
    // OnUpdate may already have counted during the first 0.125 s, so later checks compare with
    // this number and not with 0.
    int before = calls;
    world.scene().Destroy(coin);
    Run(0.5);  // marked for destruction: already dead to tweens
    EXPECT_EQ(calls, before);
    world.scene().FlushDestroyed();
    Run(1);
    EXPECT_EQ(calls, before);
    EXPECT_EQ(other.transform().localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(tweens.playingCount(), 0u);
}

TEST_F(Tweens, ACallbackThatThrowsIsLoggedAndTheStepGoesOn) {
    std::vector<std::string> errors;
    world.log().SetEcho(false);
    // Log messages also reach the trace bus as events of kind "log", which lets the test read them
    // while echo is off.
    world.trace().Subscribe([&](const TraceEvent& e) {
        if (e.kind == "log") errors.push_back(e.data.dump());
    });
    GameObject& a = Make("thrower");
    bool secondRan = false;
    tweens.Scale(a.transform(), 2.0f, 0.25f).OnComplete([] { throw std::runtime_error("boom"); });
    tweens.Scale(Make("b").transform(), 2.0f, 0.25f).OnComplete([&] { secondRan = true; });
    Run(0.25);
    EXPECT_TRUE(secondRan);
    ASSERT_EQ(errors.size(), 1u);
    // The message names the target object, the callback and the exception's text, so the failing
    // tween can be found from the log.
    EXPECT_NE(errors[0].find("thrower: OnComplete: boom"), std::string::npos);
}

TEST_F(Tweens, PlayInTheFrameStepInScaledTime) {
    Transform& t = Make("box").transform();
    tweens.LocalMove(t, Vec3{1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    world.time().SetTimeScale(2);
    // A frame of 0.125 s at scale 2 moves the tweens on by 0.25 s. The tween added between the
    // frames gets the same full step in the next one.
    world.Frame(0.125f);
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.25f);
    tweens.LocalMove(t, Axis::Y, 1, 1.0f).SetEase(Ease::Linear);
    world.Frame(0.125f);
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(t.localPosition().y, 0.25f);
}

TEST_F(Tweens, CallbacksMayMakeAndKillTweens) {
    Transform& t = Make("box").transform();
    std::vector<std::string> log;
    Ref<Tween> other(tweens.LocalMove(t, Axis::Z, 5, 10.0f));
    // The callback changes the set of tweens while the system is stepping through them: it ends
    // one and adds another.
    tweens.Scale(t, 0.75f, 0.25f).OnComplete([&] {
        log.push_back("grown");
        other->Kill();
        tweens.Scale(t, 0.8f, 0.25f).SetEase(Ease::InOutSine).SetLoops(kEndless, LoopType::Yoyo);
    });
    Run(0.25);
    EXPECT_FALSE(other);
    Run(0.25);
    EXPECT_EQ(log, std::vector<std::string>{"grown"});
    // The new tween pulses between 0.75 and 0.8, and 0.25 s after its creation it stands at the
    // turning point. Had it also moved in the step that made it, it would already be on the way
    // back.
    ExpectNear(t.localScale(), {0.8f, 0.8f, 0.8f});
}
