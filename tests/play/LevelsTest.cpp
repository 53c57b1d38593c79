// Every shipped board can be won: one swipe per ball sends each into the glass that waits off its edge,
// and each fill pours from the bottle of its level band.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "game/core/GamePlayManager.h"
#include "game/ui/GUIManager.h"
#include "tests/play/support/PlayHarness.h"
#include "tests/play/support/Solutions.h"

namespace {

using game::SceneState;
using play::PlayHarness;

TEST(LevelsTest, EveryLevelOfTheCycleIsWonByOneSwipePerBall) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        const auto& moves = play::SolutionOf(level);
        PlayHarness game({.level = level});
        ASSERT_TRUE(game.WaitForUI(game::UIState::MainMenu));
        play::Solve(game, level);
        EXPECT_TRUE(game.RunUntil([&] { return game.gameplay().state == SceneState::WinStage; }, 10));
        EXPECT_EQ(game.gameplay().ballScore, static_cast<int>(moves.size()));
        EXPECT_EQ(game.SoundCount("Death"), 0);
        // Levels 6 to 10 pour from the second bottle look.
        const std::string bottle = level > 5 ? "Bottle2" : "Bottle";
        int poured = 0;
        for (const auto& e : game.Traced("object.created")) {
            EXPECT_NE(e.data.value("name", ""), level > 5 ? "Bottle" : "Bottle2");
            if (e.data.value("name", "") == bottle) ++poured;
        }
        EXPECT_EQ(poured, static_cast<int>(moves.size()));
    }
}

}  // namespace
