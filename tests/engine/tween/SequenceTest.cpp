/*
 * Tests how sequences place tweens on a shared timeline and play them. The PressAndRelease fixture
 * builds one looping sequence of moves, rotations, scales and fades, and its tests compare the
 * whole look of the targets at chosen times, after a restart with a kill, and after completion.
 * The SequenceOrder tests use a bare World, advance the TweenSystem by hand, and check the order
 * of callbacks, gaps, and playing backwards.
 */
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "tests/engine/tween/TweenTargets.h"

using namespace engine;
using tweentest::ExpectNear;
using tweentest::ExpectSameRotation;
using tweentest::Graphic;

namespace {

// The press-and-release hint: a finger that presses on a ring and lets go, looping after a first wait.
class PressAndRelease : public tweentest::TweenWorld {
protected:
    // These references are set up in declaration order, so the objects must stay above the
    // component and transforms taken from them.
    GameObject& finger = Make("Finger");
    GameObject& area = Make("Area");
    Graphic& areaImage = area.AddComponent<Graphic>();
    Transform& f = finger.transform();
    Transform& a = area.transform();
    Ref<Sequence> fingerSeq;

    void SetUp() override {
        f.SetLocalPosition({35, -30, 0});
        f.SetLocalScale({1.25f, 1.25f, 1.25f});
        a.SetLocalScale({1.25f, 1.25f, 1.25f});
        areaImage.colour.a = 0;
        // Hands back what SetEase returns by reference, so that SetDelay can still be chained on
        // the same tween.
        auto inOut = [](auto& tween) -> auto& { return tween.SetEase(Ease::InOutSine); };
        Sequence& seq = tweens.NewSequence();
        // A delay moves the tween's place, and later Joins start at that delayed place. The press
        // fills 0 to 0.5; the tilt starts at 0.5, and so do the finger's scale and the ring's
        // scale and fade, which run to 2.0. The second Append adds 0.375 and starts at 2.375; its
        // longest companions take 0.75, which ends the cycle at 3.125.
        seq.Append(inOut(tweens.LocalMove(f, Axis::Y, -60, 0.5f)))
            .Join(inOut(tweens.LocalRotate(f, Vec3{-30, 0, 10}, 0.5f)).SetDelay(0.5f))
            .Join(inOut(tweens.Scale(f, 1.15f, 0.5f)))
            .Join(inOut(tweens.Scale(a, 1.0f, 1.5f)))
            .Join(inOut(tweens.Fade(areaImage, 0.75f, 1.5f)))
            .Append(inOut(tweens.LocalRotate(f, Vec3{0, 0, 0}, 0.5f)).SetDelay(0.375f))
            .Join(inOut(tweens.Fade(areaImage, 0, 0.75f)))
            .Join(inOut(tweens.Scale(a, 1.25f, 0.75f)))
            .Join(inOut(tweens.LocalMove(f, Axis::Y, -40, 0.5f)))
            .Join(inOut(tweens.Scale(f, 1.25f, 0.5f)));
        // This delay belongs to the whole sequence and is waited out once, before the first cycle,
        // not between cycles.
        seq.SetDelay(0.5f).SetLoops(kEndless).SetId("HoldToPlayAnimSeq");
        fingerSeq = Ref<Sequence>(seq);
    }

    struct Look { float fingerY; Vec3 fingerEuler; float fingerScale; float areaScale; float areaAlpha; };
    // Rotations are compared as orientations and not as Euler numbers, since different angles can
    // describe the same one.
    void ExpectLook(const Look& look) {
        EXPECT_NEAR(f.localPosition().y, look.fingerY, 1e-3f);
        ExpectSameRotation(f.localRotation(), Quat::Euler(look.fingerEuler));
        ExpectNear(f.localScale(), Vec3{1, 1, 1} * look.fingerScale);
        ExpectNear(a.localScale(), Vec3{1, 1, 1} * look.areaScale);
        EXPECT_NEAR(areaImage.colour.a, look.areaAlpha, 1e-4f);
    }
};

}  // namespace

TEST_F(PressAndRelease, OneCycleHasTheLengthOfTheTable) { EXPECT_FLOAT_EQ(fingerSeq->duration(), 3.125f); }

TEST_F(PressAndRelease, LooksAtTheTimesOfTheTable) {
    // Times from the start of a cycle, which begins 0.5 s after the sequence is made; in-out-sine gives
    // 0.5 at half way, 0.0669873 at a sixth, 0.25 at a third, 0.75 at two thirds, 0.9330127 at five sixths.
    struct Row { double cycleTime; Look look; };
    // Worked example for 0.75: the ring is 0.25 s into its 1.5 s, a sixth, so its scale is 1.25 -
    // 0.25 * 0.0669873 = 1.2332532 and its alpha 0.75 * 0.0669873 = 0.0502405. Rows must be in
    // rising time, because the loop only runs forward by the difference.
    const Row kRows[] = {
        {-0.25, {-30, {0, 0, 0}, 1.25f, 1.25f, 0}},                       // the first wait
        {0.25, {-45, {0, 0, 0}, 1.25f, 1.25f, 0}},                        // pressing down
        {0.5, {-60, {0, 0, 0}, 1.25f, 1.25f, 0}},
        {0.75, {-60, {-15, 0, 5}, 1.2f, 1.2332532f, 0.0502405f}},         // tilting, the ring growing in
        {1.0, {-60, {-30, 0, 10}, 1.15f, 1.1875f, 0.1875f}},
        {1.25, {-60, {-30, 0, 10}, 1.15f, 1.125f, 0.375f}},
        {2.0, {-60, {-30, 0, 10}, 1.15f, 1.0f, 0.75f}},
        {2.25, {-60, {-30, 0, 10}, 1.15f, 1.0f, 0.75f}},                  // held
        {2.625, {-50, {-15, 0, 5}, 1.2f, 1.0625f, 0.5625f}},              // letting go
        {2.875, {-40, {0, 0, 0}, 1.25f, 1.1875f, 0.1875f}},
        {3.0, {-40, {0, 0, 0}, 1.25f, 1.2332532f, 0.0502405f}},
        {3.125, {-30, {0, 0, 0}, 1.25f, 1.25f, 0}},                       // the end is the next start
        {3.375, {-45, {0, 0, 0}, 1.25f, 1.25f, 0}},                       // the next cycle starts over
        {3.125 * 2 + 0.75, {-60, {-15, 0, 5}, 1.2f, 1.2332532f, 0.0502405f}},
    };
    double now = 0;
    for (const Row& row : kRows) {
        double at = 0.5 + row.cycleTime;
        SCOPED_TRACE(testing::Message() << "cycle time " << row.cycleTime);
        Run(at - now);
        now = at;
        ExpectLook(row.look);
    }
}

TEST_F(PressAndRelease, RestartThenKillLeavesTheStartLook) {
    Run(0.5 + 3.125 + 1.25);  // mid-press in the second cycle
    for (Tween* t : tweens.WithId("HoldToPlayAnimSeq")) {
        // Restart writes the start values back to the targets, and Kill then stops the sequence
        // there. Kill alone would leave the finger pressed down at -60.
        t->Restart();
        t->Kill();
    }
    ExpectLook({-30, {0, 0, 0}, 1.25f, 1.25f, 0});
    Run(1);
    ExpectLook({-30, {0, 0, 0}, 1.25f, 1.25f, 0});
    EXPECT_FALSE(fingerSeq);
}

TEST_F(PressAndRelease, CompleteEndsTheCurrentCycle) {
    Run(0.5 + 1.0);
    fingerSeq->Complete();
    // The finger rests at -40, where the cycle ends, not at -30, where the next one would begin.
    ExpectLook({-40, {0, 0, 0}, 1.25f, 1.25f, 0});
}

TEST(SequenceOrder, JoinedTweensCompleteInTheOrderTheyEnd) {
    World world;
    TweenSystem& tweens = TweenSystem::In(world);
    Transform& t = world.scene().CreateObject("t").transform();
    std::vector<std::string> log;
    // The label is captured by value because the callback runs long after note has returned; the
    // log is shared by reference.
    auto note = [&log](std::string s) { return [&log, s] { log.push_back(s); }; };
    Sequence& seq = tweens.NewSequence();
    // The tweens end at 1.0, 0.5, 0.5 and 0.75 + 0.5 = 1.25 s, and the interval extends the
    // sequence to 1.75 s. The two that end together complete in the order they were joined.
    seq.Append(tweens.LocalMove(t, Axis::X, 1, 1.0f).OnComplete(note("long")))
        .Join(tweens.LocalMove(t, Axis::Y, 1, 0.5f).OnComplete(note("short")))
        .Join(tweens.Scale(t, 2.0f, 0.5f).OnComplete(note("same as short")))
        .Join(tweens.LocalMove(t, Axis::Z, 1, 0.5f).SetDelay(0.75f).OnComplete(note("late")))
        .AppendInterval(0.5f)
        .OnComplete(note("sequence"));
    EXPECT_FLOAT_EQ(seq.duration(), 1.75f);
    // Eighths of a second are exact in binary, so eight steps add up to exactly 1.0 s and the end
    // is not missed by rounding.
    for (int i = 0; i < 8; ++i) tweens.Advance(0.125f);
    EXPECT_EQ(log, (std::vector<std::string>{"short", "same as short", "long"}));  // at 1.0 s
    for (int i = 0; i < 6; ++i) tweens.Advance(0.125f);
    EXPECT_EQ(log, (std::vector<std::string>{"short", "same as short", "long", "late", "sequence"}));
}

TEST(SequenceOrder, InsertAndBackAndForth) {
    World world;
    TweenSystem& tweens = TweenSystem::In(world);
    Transform& t = world.scene().CreateObject("t").transform();
    int completions = 0;
    Sequence& seq = tweens.NewSequence();
    // Inserting at 1.0 leaves an empty first second, so one pass lasts 2 s and both passes 4 s. On
    // the way back the move runs from 2.0 to 3.0 s, followed by the empty second.
    seq.Insert(1.0f, tweens.LocalMove(t, Axis::X, 4, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; }))
        .SetLoops(2, LoopType::Yoyo);
    tweens.Advance(0.5f);
    EXPECT_EQ(t.localPosition().x, 0);  // not reached yet
    tweens.Advance(1.0f);
    EXPECT_EQ(t.localPosition().x, 2);
    tweens.Advance(1.0f);  // 0.5 s into the way back
    EXPECT_EQ(t.localPosition().x, 2);
    tweens.Advance(0.25f);
    EXPECT_EQ(t.localPosition().x, 1);
    tweens.Advance(0.5f);  // before the inserted tween's place: its start value
    EXPECT_EQ(t.localPosition().x, 0);
    EXPECT_EQ(tweens.playingCount(), 1u);
    tweens.Advance(1.0f);
    // The inserted tween reports completion on the way forward only; playing it backwards does not
    // call it again.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.playingCount(), 0u);
}
