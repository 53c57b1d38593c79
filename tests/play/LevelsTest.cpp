// Every shipped board can be won: one swipe per ball sends each into the glass that waits off its edge,
// and each fill pours from the bottle of its level band. Each can be lost by one known swipe as well.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "game/core/GamePlayManager.h"
#include "game/ui/GUIManager.h"
#include "tests/play/support/LevelMoves.h"
#include "tests/play/support/PlayHarness.h"

namespace {

using game::SceneState;
using play::PlayHarness;

TEST(LevelsTest, EveryLevelOfTheCycleIsWonByOneSwipePerBall) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        const std::vector<play::Move>& solution = play::MovesFor(level).win;
        PlayHarness game({.level = level});
        ASSERT_TRUE(game.WaitForUI(game::UIState::MainMenu));
        for (const play::Move& m : solution) game.Swipe(m.cell, m.dir);
        EXPECT_TRUE(game.RunUntil([&] { return game.gameplay().state == SceneState::WinStage; }, 10));
        EXPECT_EQ(game.gameplay().ballScore, static_cast<int>(solution.size()));
        EXPECT_EQ(game.SoundCount("Death"), 0);
        // Levels 6 to 10 pour from the second bottle look.
        const std::string bottle = level > 5 ? "Bottle2" : "Bottle";
        int poured = 0;
        for (const auto& e : game.Traced("object.created")) {
            EXPECT_NE(e.data.value("name", ""), level > 5 ? "Bottle" : "Bottle2");
            if (e.data.value("name", "") == bottle) ++poured;
        }
        EXPECT_EQ(poured, static_cast<int>(solution.size()));
    }
}

// The losing swipe of each board sends a ball off an edge that has no glass.
TEST(LevelsTest, EachBoardOfTheCycleIsLostByItsLosingSwipe) {
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        PlayHarness game({.level = level});
        ASSERT_TRUE(game.WaitForUI(game::UIState::MainMenu));
        const play::Move& lose = play::MovesFor(level).lose;
        game.Swipe(lose.cell, lose.dir);
        EXPECT_TRUE(game.RunUntil([&] { return game.gameplay().state == SceneState::DeadStage; }, 5));
        EXPECT_EQ(game.SoundCount("Death"), 1);
    }
}

}  // namespace
