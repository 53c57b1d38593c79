// After two failures in a row on one level (or puzzle), the next try's main menu shows the first swipe of
// the shortest win on the board in play, and the hint goes with the first swipe.
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/render/DrawnBounds.h"
#include "game/core/GamePlayManager.h"
#include "game/core/GameSettings.h"
#include "game/pieces/SolverHint.h"
#include "game/pieces/SwipeDelta.h"
#include "game/core/LevelBoard.h"
#include "game/core/LevelManager.h"
#include "game/core/PuzzleFile.h"
#include "game/rules/Generator.h"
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
    return game::PlayedBoard(game.world(), game.levels().realLevel());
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
        game.Click("ButtonRewarded");  // the retry, on the ladder's panel and a puzzle's
        ASSERT_TRUE(game.RunUntil([&] { return game.gameplay().state == SceneState::MainMenu; }, 3));
        ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
        game.RunSeconds(0.5);
        return;
    }
    FAIL() << "the board has no first move that loses at once";
}

// Level 2 of the ladder, and a puzzle (played in slot 2, whose own board it is not).
play::PlayOptions Ladder() { return {.level = 2}; }
play::PlayOptions Puzzle() {
    play::PlayOptions options;
    options.puzzle = game::PuzzleRequest{"three", "three.json",
                                         game::PuzzleText(game::rules::Generate(3, game::rules::Difficulty::Easy)), false};
    return options;
}

class SolverHintOn : public ::testing::TestWithParam<play::PlayOptions (*)()> {};
INSTANTIATE_TEST_SUITE_P(Boards, SolverHintOn, ::testing::Values(&Ladder, &Puzzle));

TEST_P(SolverHintOn, TheThirdTryShowsTheFirstSwipeOfTheShortestWin) {
    PlayHarness game(GetParam()());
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

// The arrow points the way of the swipe it shows, for each of the four directions: along the lane on the
// board, and the same way on the screen as the swipe the player makes.
TEST(SolverHint, TheArrowPointsTheWayOfItsSwipe) {
    PlayHarness game;
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    const engine::Vec3 ball{3, 1, 3};
    for (game::Direction dir : game::rules::kDirections) {
        SCOPED_TRACE(game::rules::DirectionName(dir));
        engine::GameObject& hint = game::SolverHint::Place(game.world(), game.gameplay().world->transform(), {{3, 3}, dir});
        const auto arrow = engine::DrawnBounds(hint.transform().Find("Arrow")->gameObject());
        ASSERT_TRUE(arrow);
        const game::rules::Cell next = game::rules::Step({3, 3}, dir);
        const engine::Vec3 lane{float(next.i - 3), 0, float(next.j - 3)};
        const engine::Vec3 along = arrow->center() - ball;
        EXPECT_GT(along.x * lane.x + along.z * lane.z, 1.0f) << "the arrow lies ahead of the ball";
        EXPECT_LT(std::abs(along.x * lane.z - along.z * lane.x), 0.05f) << "and on its lane";

        const engine::Vec2 onScreen = game.ScreenPoint(arrow->center()) - game.ScreenPoint(ball);
        const engine::Vec2 swipe = game::SwipeDelta(dir, 1);
        EXPECT_GT((onScreen.x * swipe.x + onScreen.y * swipe.y) / onScreen.Length(), 0.9f)
            << "the arrow points where the swipe goes on the screen";
        hint.scene().Destroy(hint);
        game.Frame();
    }
}

// The ring pulses; under reduced motion it stays, still and whole.
TEST(SolverHint, TheRingPulsesExceptUnderReducedMotion) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        PlayHarness game;
        ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
        game.world().GetSystem<game::GameSettings>()->SetReducedMotion(reduced);
        engine::GameObject& hint =
            game::SolverHint::Place(game.world(), game.gameplay().world->transform(), {{1, 1}, game::Direction::Left});
        engine::Transform& pulse = *hint.transform().Find("Pulse");
        float least = 1, most = 1;
        for (int frame = 0; frame < 60; ++frame) {
            game.Frame();
            least = std::min(least, pulse.localScale().x);
            most = std::max(most, pulse.localScale().x);
        }
        EXPECT_TRUE(hint.transform().Find("Pulse")->Find("Ring")->gameObject().activeInHierarchy());
        if (reduced) {
            EXPECT_EQ(least, 1.0f);
            EXPECT_EQ(most, 1.0f);
        } else {
            EXPECT_GT(most, 1.1f);
        }
    }
}

}  // namespace
