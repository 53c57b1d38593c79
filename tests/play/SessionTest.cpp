// The gameplay session's outcomes: when a win or a death counts, what each hands to the UI 1.25 s later,
// and what a second outcome does once one is under way. The ball rules are stood in for by calling the
// outcome operations the way they do.
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GamePlayManager.h"
#include "game/core/PlayerPreferences.h"
#include "game/pieces/CharMovement.h"
#include "game/ui/GUIManager.h"
#include "tests/play/support/PlayHarness.h"

namespace {

using game::Direction;
using game::SceneState;
using game::UIState;
using play::PlayHarness;

constexpr double kFollowUp = 1.25;

/// A run in play on `level`, started by a swipe from the main menu on the ball at `cell`.
struct InPlay {
    explicit InPlay(int level = 0, play::Cell cell = {1, 1}, Direction dir = Direction::Up) : game({.level = level}) {
        EXPECT_TRUE(game.WaitForUI(UIState::MainMenu));
        game.Swipe(cell, dir);
        EXPECT_TRUE(game.WaitForUI(UIState::InGame));
    }
    game::GamePlayManager& gm() { return game.gameplay(); }
    PlayHarness game;
};

TEST(SessionTest, TheFifthFinishedFillWinsABoardOfFiveBalls) {
    InPlay run(5, {2, 3}, Direction::Down);
    EXPECT_EQ(run.gm().updateText->text(), "0 / 5");
    for (int fill = 1; fill <= 4; ++fill) run.gm().TryWin();
    EXPECT_EQ(run.gm().state, SceneState::InGame);
    run.gm().TryWin();
    EXPECT_EQ(run.gm().state, SceneState::WinStage);
    EXPECT_EQ(run.game.SoundCount("LevelSuccess"), 1);
    // The success panel is asked for 1.25 s later.
    run.game.RunSeconds(kFollowUp - 0.1);
    EXPECT_EQ(run.game.ui().guiActiveState, UIState::InGame);
    EXPECT_TRUE(run.game.WaitForUI(UIState::SuccessLevel));
    // A fill that finishes after the win changes nothing.
    run.gm().TryWin();
    EXPECT_EQ(run.game.SoundCount("LevelSuccess"), 1);
}

TEST(SessionTest, AfterADeathNoWinCanFollow) {
    InPlay run;
    run.gm().Die();
    EXPECT_EQ(run.gm().state, SceneState::DeadStage);
    run.gm().RunWinStage();
    EXPECT_EQ(run.gm().state, SceneState::DeadStage);
    EXPECT_EQ(run.game.SoundCount("LevelSuccess"), 0);
    EXPECT_TRUE(run.game.WaitForUI(UIState::FailLevel));
    EXPECT_EQ(run.game.SoundCount("LevelFail"), 1);
}

TEST(SessionTest, ASecondDeathChangesNothing) {
    InPlay run;
    run.gm().Die();
    run.gm().Die();
    EXPECT_EQ(run.game.SoundCount("Death"), 1);
    run.game.RunSeconds(kFollowUp + 0.05);
    EXPECT_EQ(run.game.SoundCount("LevelFail"), 1);
    EXPECT_TRUE(run.game.WaitForUI(UIState::FailLevel));
    // Nor does one once the panel shows.
    run.gm().Die();
    run.game.RunSeconds(kFollowUp + 0.05);
    EXPECT_EQ(run.game.SoundCount("Death"), 1);
    EXPECT_EQ(run.game.SoundCount("LevelFail"), 1);
}

TEST(SessionTest, ADeathAfterTheSessionHasEndedChangesNothing) {
    InPlay run;
    run.gm().EndSession();  // as the restart button does, while the UI still shows play
    run.gm().Die();
    run.game.RunSeconds(kFollowUp + 0.05);
    EXPECT_EQ(run.gm().state, SceneState::MainMenu);
    EXPECT_EQ(run.game.SoundCount("Death"), 0);
    EXPECT_EQ(run.game.SoundCount("LevelFail"), 0);
    EXPECT_NE(run.game.ui().guiActiveState, UIState::FailLevel);
}

TEST(SessionTest, ADeathDuringTheWinStageCountsButTheSuccessRequestComesFirst) {
    InPlay run;
    run.gm().RunWinStage();
    run.game.RunSeconds(0.2);
    run.gm().Die();
    EXPECT_EQ(run.gm().state, SceneState::DeadStage);
    EXPECT_EQ(run.game.SoundCount("Death"), 1);
    run.game.RunSeconds(kFollowUp - 0.2 + 0.05);
    EXPECT_EQ(run.game.SoundCount("LevelFail"), 0);
    // The failure follow-up, 0.2 s later, still finds the UI in play: the success panel is only opening.
    run.game.RunSeconds(0.2);
    EXPECT_EQ(run.game.SoundCount("LevelFail"), 1);
    EXPECT_TRUE(run.game.WaitForUI(UIState::SuccessLevel));
}

TEST(SessionTest, ADeathInTheMainMenuDoesNothing) {
    PlayHarness game;
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    game.gameplay().Die();
    EXPECT_EQ(game.gameplay().state, SceneState::MainMenu);
    EXPECT_EQ(game.SoundCount("Death"), 0);
}

TEST(SessionTest, CoinsCollectedBeforeALossArePaidAtTheEndOfTheSession) {
    InPlay run;
    run.gm().GainCoin({1, 1, 1});
    run.gm().GainCoin({1, 1, 1});
    run.gm().GainCoin({1, 1, 1});
    run.gm().Die();
    run.gm().EndSession();
    EXPECT_EQ(run.game.store().GetInt(game::PlayerPreferences::COIN, 0), 3);
}

TEST(SessionTest, ASwipeBeforeTheMenuHasShownTurnsTheBallButStartsNothing) {
    PlayHarness game;
    ASSERT_NE(game.ui().guiActiveState, UIState::MainMenu);
    game.Swipe({1, 1}, Direction::Left);
    EXPECT_EQ(game.gameplay().state, SceneState::MainMenu);
    engine::GameObject* ball = game.BallAt({1, 1});
    EXPECT_EQ(ball->GetComponent<game::CharMovement>()->moveDirection(), Direction::Left);
    game.RunSeconds(0.5);
    EXPECT_EQ(ball->transform().position().x, 1.0f);

    // Play begins with a swipe on another ball, and the first one sets off too.
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    game.Swipe({4, 5}, Direction::Up);
    EXPECT_EQ(game.gameplay().state, SceneState::InGame);
    game.RunSeconds(0.1);
    EXPECT_LT(ball->transform().position().x, 1.0f);
}

}  // namespace
