// Every level of the cycle can be won on boards where one swipe per ball sends each into the glass that
// waits off its edge (tests/play/levels/OneSwipe1 to 5, set on the five grids), and each fill pours from
// the bottle of its level band. Each can be lost by one known swipe as well.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/core/GameObject.h"
#include "game/core/GamePlayManager.h"
#include "game/ui/GUIManager.h"
#include "tests/play/support/LevelMoves.h"
#include "tests/play/support/PlayHarness.h"

namespace {

using game::Direction;
using game::SceneState;
using play::Move;
using play::PlayHarness;

TEST(LevelsTest, EveryLevelOfTheCycleIsWonByOneSwipePerBall) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        const std::vector<Move>& solution = play::MovesFor(level).win;
        PlayHarness game({.level = level, .replace = play::OneSwipeBoards()});
        ASSERT_TRUE(game.WaitForUI(game::UIState::MainMenu));
        for (const Move& m : solution) game.Swipe(m.cell, m.dir);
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
        PlayHarness game({.level = level, .replace = play::OneSwipeBoards()});
        ASSERT_TRUE(game.WaitForUI(game::UIState::MainMenu));
        const Move& lose = play::MovesFor(level).lose;
        game.Swipe(lose.cell, lose.dir);
        EXPECT_TRUE(game.RunUntil([&] { return game.gameplay().state == SceneState::DeadStage; }, 5));
        EXPECT_EQ(game.SoundCount("Death"), 1);
    }
}

// The shipped first level is won by the swipes its tutorial hints point out: each arrow lies on the cell
// its ball leaves for.
TEST(LevelsTest, TheFirstLevelIsWonByTheSwipesItsHintsShow) {
    PlayHarness game;
    ASSERT_TRUE(game.WaitForUI(game::UIState::MainMenu));
    auto& gm = game.gameplay();
    const std::vector<std::pair<engine::Ref<engine::GameObject>, Move>> hints = {
        {gm.tut2, {{1, 1}, Direction::Left}}, {gm.tut3, {{5, 1}, Direction::Right}}, {gm.tut4, {{4, 5}, Direction::Up}}};
    for (const auto& [hint, move] : hints) {
        ASSERT_NE(hint.Get(), nullptr);
        const engine::Vec3 at = hint.Get()->transform().position();
        const int di = move.dir == Direction::Left ? -1 : move.dir == Direction::Right ? 1 : 0;
        const int dj = move.dir == Direction::Up ? 1 : move.dir == Direction::Down ? -1 : 0;
        EXPECT_EQ(at.x, float(move.cell.i + di)) << hint.Get()->name();
        EXPECT_EQ(at.z, float(move.cell.j + dj)) << hint.Get()->name();
        game.Swipe(move.cell, move.dir);
        game.RunSeconds(1.5);
    }
    EXPECT_TRUE(game.RunUntil([&] { return game.gameplay().state == SceneState::WinStage; }, 10));
}

}  // namespace
