// After two failures in a row on one level, the next try's main menu shows the first swipe of the
// shortest win on the board, and the hint goes with the first swipe.
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "game/core/GamePlayManager.h"
#include "game/core/LevelBoard.h"
#include "game/rules/Solver.h"
#include "game/rules/Swipe.h"
#include "game/ui/GUIManager.h"
#include "tests/play/support/PlayHarness.h"

namespace {

using game::SceneState;
using game::UIState;
using game::rules::Move;
using play::PlayHarness;

constexpr double kPanelSettles = 2;

game::rules::Board Model(PlayHarness& game) {
    return game::SlotBoard(game.world(), 2);
}

// Plays a first move that loses at once and goes through the failure panel to the next try.
void LoseOnce(PlayHarness& game) {
    const auto model = Model(game);
    for (const Move& m : game::rules::LegalMoves(model)) {
        const auto r = game::rules::Swipe(model, m.cell, m.dir);
        if (!r.certain || r.board.outcome != game::rules::Outcome::Lost) continue;
        game.Swipe({m.cell.i, m.cell.j}, m.dir);
        ASSERT_TRUE(game.WaitForUI(UIState::FailLevel, 8));
        game.RunSeconds(kPanelSettles);
        game.Click("ButtonNormal");
        ASSERT_TRUE(game.RunUntil([&] { return game.gameplay().state == SceneState::MainMenu; }, 3));
        ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
        game.RunSeconds(0.5);
        return;
    }
    FAIL() << "level 2 has no first move that loses at once";
}

TEST(SolverHint, TheThirdTryShowsTheFirstSwipeOfTheShortestWin) {
    PlayHarness game({.level = 2});
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    EXPECT_TRUE(game.Named("SwipeHint").empty());
    LoseOnce(game);
    EXPECT_TRUE(game.Named("SwipeHint").empty()) << "one failure is not yet two";
    LoseOnce(game);
    const auto hints = game.Named("SwipeHint");
    ASSERT_EQ(hints.size(), 1u);
    const Move first = game::rules::Solve(Model(game)).moves.front();
    const engine::Vec3 at = hints[0]->transform().position();
    EXPECT_EQ(at.x, float(first.cell.i));
    EXPECT_EQ(at.z, float(first.cell.j));
    EXPECT_EQ(hints[0]->transform().parent(), &game.gameplay().world->transform()) << "it goes with the board";

    game.Swipe({first.cell.i, first.cell.j}, first.dir);
    game.RunSeconds(0.1);
    EXPECT_TRUE(game.Named("SwipeHint").empty());
}

}  // namespace
