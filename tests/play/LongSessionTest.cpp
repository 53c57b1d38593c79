// A long session, as a player takes it: level after level won with one solving swipe per ball, through the
// success panel, without a restart of the game. Nothing a level leaves behind may change a later one.
#include <gtest/gtest.h>
#include "game/core/GamePlayManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerPreferences.h"
#include "game/ui/GUIManager.h"
#include "tests/play/support/LevelMoves.h"
#include "tests/play/support/PlayHarness.h"

namespace {

using game::SceneState;
using game::UIState;
using play::PlayHarness;

constexpr double kPanelSettles = 2.5;
constexpr double kPause = 0.5;  // a player looks at the board before each swipe

TEST(LongSessionTest, ThirtyLevelsInOneSessionAllEndInAWin) {
    PlayHarness game({.replace = play::OneSwipeBoards()});
    for (int level = 1; level <= 30; ++level) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
        ASSERT_TRUE(game.RunUntil([&] { return game.gameplay().world != nullptr; }, 2));
        ASSERT_EQ(game.levels().currentLevel(), level);
        for (const play::Move& m : play::MovesFor(level).win) {
            game.RunSeconds(kPause);
            game.Swipe(m.cell, m.dir);
        }
        ASSERT_TRUE(game.RunUntil([&] { return game.gameplay().state == SceneState::WinStage; }, 15))
            << game.gameplay().ballScore << " of " << play::MovesFor(level).win.size() << " balls poured";
        ASSERT_TRUE(game.WaitForUI(UIState::SuccessLevel));
        game.RunSeconds(kPanelSettles);
        game.Click("ButtonNormal");
        ASSERT_TRUE(game.RunUntil(
            [&] { return game.store().GetInt(game::PlayerPreferences::LEVEL, 0) == level + 1; }, 3));
    }
    EXPECT_EQ(game.SoundCount("Death"), 0);
    EXPECT_EQ(game.SoundCount("LevelSuccess"), 30);
}

}  // namespace
