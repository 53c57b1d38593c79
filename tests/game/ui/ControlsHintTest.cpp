// The main menu's controls hint, in each of its kinds, and the reset of its loops on the way out.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "engine/tween/TweenSystem.h"
#include "tests/game/ui/GameUiFixture.h"

namespace game::test {
namespace {

using ControlsHintTest = GameUiFixture;

constexpr const char* kFinger = "SafeArea/ControllerSection/Finger";

TEST_F(ControlsHintTest, TheSweepStartsAtOnceAndTheArrowThenTheFingerFadeIn) {
    Start();
    const float startX = At(kFinger).transform().localPosition().x;
    RunSeconds(0.3);
    ASSERT_TRUE(Active("SafeArea/ControllerSection"));
    RunSeconds(0.5);  // just over half a second into the hint
    EXPECT_FLOAT_EQ(Alpha("SafeArea/ControllerSection/Arrow"), 1);
    EXPECT_LT(Alpha(kFinger), 0.5f);
    EXPECT_LT(At(kFinger).transform().localPosition().x, startX);
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(Alpha(kFinger), 1);
    // The sweep swings between the start and -85.
    float lowest = startX;
    for (int i = 0; i < 120; ++i) {
        host->Frame();
        lowest = std::min(lowest, At(kFinger).transform().localPosition().x);
        EXPECT_LE(At(kFinger).transform().localPosition().x, startX + 0.001f);
    }
    EXPECT_NEAR(lowest, -85, 0.5f);
}

TEST_F(ControlsHintTest, LeavingTheMenuMidSweepPutsTheFingerBackWhereTheSweepBegan) {
    const double moments[] = {0.15, 0.5, 0.9};
    for (double moment : moments) {
        SCOPED_TRACE(moment);
        StartInMainMenu();
        const float startX = 45;  // where the scene puts it
        RunSeconds(moment);
        ASSERT_NE(At(kFinger).transform().localPosition().x, startX);
        ui().SetUIState(UIState::InGame, true, 0, 1);
        RunSeconds(0.3);
        EXPECT_FALSE(Active("SafeArea/ControllerSection"));
        EXPECT_FLOAT_EQ(At(kFinger).transform().localPosition().x, startX);
        EXPECT_TRUE(engine::TweenSystem::In(host->world()).WithId("fingerObjMove").empty());
        for (const char* part : {"Arrow", "Text", "Area", "Infinity"})
            EXPECT_FLOAT_EQ(Alpha(std::string("SafeArea/ControllerSection/") + part), 0) << part;
        // The intro's own fade of the finger, when it was still to come, runs on past the outro.
        if (moment > 0.8) {
            EXPECT_FLOAT_EQ(Alpha(kFinger), 0);
        }

        // The next main menu sweeps from there again.
        RunSeconds(1);
        ui().SetUIState(UIState::MainMenu, true, 0, 1);
        RunSeconds(0.3);
        EXPECT_TRUE(Active("SafeArea/ControllerSection"));
        EXPECT_EQ(engine::TweenSystem::In(host->world()).WithId("fingerObjMove").size(), 1u);
        RunSeconds(1);
        EXPECT_NEAR(At(kFinger).transform().localPosition().x, -85, 3);
    }
}

TEST_F(ControlsHintTest, HoldToPlayShowsTheTitleAndPressesOverTheRing) {
    Start();
    ui().controlsHint->ControllerType = ControllerType::HoldToPlay;
    RunSeconds(0.3);
    ASSERT_TRUE(Active("SafeArea/ControllerSection"));
    EXPECT_EQ(TextOf("SafeArea/ControllerSection/Text"), "DRAG TO MOVE");
    auto& finger = At(kFinger).transform();
    EXPECT_FLOAT_EQ(finger.localPosition().x, 35);
    EXPECT_FLOAT_EQ(finger.localScale().x, 1.25f);
    auto& tweens = engine::TweenSystem::In(host->world());
    EXPECT_EQ(tweens.WithId("HoldToPlayAnimSeq").size(), 1u);
    EXPECT_EQ(ui().controlsHint->_fingerSeq.Get(), tweens.WithId("HoldToPlayAnimSeq").front());
    RunSeconds(0.5 + 0.5);  // after the sequence's own wait, the first move has pressed the finger down
    EXPECT_NEAR(finger.localPosition().y, -60, 0.5f);
    EXPECT_EQ(tweens.WithId("TextAnimFade").size(), 1u);
    EXPECT_EQ(tweens.WithId("TextAnimScale").size(), 1u);

    const float startY = -20;  // where the scene puts it
    ui().SetUIState(UIState::InGame, true, 0, 1);
    RunSeconds(0.3);
    EXPECT_FALSE(Active("SafeArea/ControllerSection"));
    EXPECT_FLOAT_EQ(finger.localPosition().y, startY);
    for (const char* id : {"HoldToPlayAnimSeq", "TextAnimFade", "TextAnimScale"}) EXPECT_TRUE(tweens.WithId(id).empty());
}

TEST_F(ControlsHintTest, DragFourWaysTracesItsPathFromTheLowerRight) {
    Start();
    ui().controlsHint->ControllerType = ControllerType::DragFourWays;
    RunSeconds(0.3);
    auto& finger = At(kFinger).transform();
    EXPECT_FLOAT_EQ(finger.localScale().x, 1.25f);
    auto& tweens = engine::TweenSystem::In(host->world());
    ASSERT_EQ(tweens.WithId("DragFourWaysAnimSeq").size(), 1u);
    RunSeconds(0.6);
    EXPECT_FLOAT_EQ(Alpha("SafeArea/ControllerSection/Infinity"), 1);
    // Half-way round it passes the far end of the figure; one pass of 2 s closes the path where it began.
    RunSeconds(0.4);
    EXPECT_LT(finger.localPosition().x, 40);
    RunSeconds(0.8);
    float nearest = 1e9f;
    for (int i = 0; i < 24; ++i) {
        host->Frame();
        const engine::Vec3 p = finger.localPosition();
        nearest = std::min(nearest, std::hypot(p.x - 140, p.y + 90));
    }
    EXPECT_LT(nearest, 4);

    ui().SetUIState(UIState::InGame, true, 0, 1);
    RunSeconds(0.3);
    EXPECT_TRUE(tweens.WithId("DragFourWaysAnimSeq").empty());
    EXPECT_FLOAT_EQ(finger.localPosition().x, 140);
    EXPECT_FLOAT_EQ(finger.localPosition().y, -90);
}

TEST_F(ControlsHintTest, TapToStartShowsTheSectionWithoutAnimation) {
    Start();
    ui().controlsHint->ControllerType = ControllerType::TapToStart;
    RunSeconds(0.3);
    EXPECT_TRUE(Active("SafeArea/ControllerSection"));
    EXPECT_TRUE(engine::TweenSystem::In(host->world()).Of(At(kFinger).transform()).empty());
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(Alpha(kFinger), 0);
}

}  // namespace
}  // namespace game::test
