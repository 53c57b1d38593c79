// A puzzle played by swipes in the whole game: the main menu heads it with its name and record in the
// place of the ladder's strip, the win's score shows below the success panel, a longer win
// earns fewer stars, and after the panel's button the same puzzle is built again while the ladder's
// level stays where it was. Undo takes swipes back, in play and from the failure panel, and a loss taken
// back costs the third star.
#include <optional>
#include <gtest/gtest.h>
#include "engine/ui/Text.h"
#include "game/core/GamePlayManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerPreferences.h"
#include "game/core/PuzzleFile.h"
#include "game/rules/Generator.h"
#include "game/rules/Solver.h"
#include "game/rules/Swipe.h"
#include "game/ui/PuzzleTitle.h"
#include "tests/play/support/PlayHarness.h"

namespace {

using game::UIState;

struct Won {
    std::string score, record;
};

std::string TextOf(play::PlayHarness& game, const char* name) {
    const auto found = game.Named(name);
    return found.size() == 1 ? found[0]->GetComponent<engine::Text>()->text() : std::string("(none)");
}

Won Play(play::PlayHarness& game, const std::vector<game::rules::Move>& moves) {
    for (const auto& m : moves) {
        game.Swipe({m.cell.i, m.cell.j}, m.dir);
        game.RunSeconds(2.5);
    }
    EXPECT_TRUE(game.WaitForUI(UIState::SuccessLevel, 10));
    return {TextOf(game, "PuzzleScoreText"), TextOf(game, "PuzzleRecordText")};
}

bool Shown(play::PlayHarness& game, const char* name) {
    const auto found = game.Named(name);
    return found.size() == 1 && found[0]->activeInHierarchy();
}

TEST(PuzzlePlay, TheWinIsScoredOnTheSuccessPanelAndThePuzzleComesBack) {
    const auto puzzle = game::rules::Generate(3, game::rules::Difficulty::Easy);
    play::PlayOptions options;
    options.puzzle = game::PuzzleRequest{"three", "three.json", game::PuzzleText(puzzle), false};
    play::PlayHarness game(options);
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    const std::string n = std::to_string(puzzle.rating.length);
    EXPECT_TRUE(Shown(game, "PuzzleTitle"));
    EXPECT_FALSE(Shown(game, "LevelsSection")) << "the ladder's levels have no place in a puzzle";
    EXPECT_EQ(TextOf(game, "PuzzleName"), "three");
    EXPECT_EQ(TextOf(game, "PuzzleRecord"), "\u2606\u2606\u2606   shortest win: " + n + " swipes");
    const Won won = Play(game, puzzle.analysis.moves);
    EXPECT_FALSE(Shown(game, "PuzzleTitle"));
    EXPECT_FALSE(Shown(game, "ControllerSection")) << "the title's outro takes the hint with it";
    EXPECT_EQ(won.score, "3 stars: " + n + " moves, best " + n);
    EXPECT_EQ(won.record, "best so far: 3 stars");
    game.RunSeconds(3);
    game.Click("ButtonNormal");
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    game.RunSeconds(1);
    EXPECT_TRUE(Shown(game, "PuzzleTitle"));
    EXPECT_TRUE(Shown(game, "ControllerSection"));
    EXPECT_EQ(TextOf(game, "PuzzleRecord"), "\u2605\u2605\u2605   shortest win: " + n + " swipes");
    EXPECT_EQ(game.store().GetInt(game::PlayerPreferences::LEVEL, -1), -1);
    EXPECT_EQ(game.gameplay().activePlayer, int(puzzle.layout.balls.size()));
    EXPECT_EQ(game.Named("PuzzleResult").size(), 0u) << "the score goes with the panel";
}

TEST(PuzzlePlay, TheMenuNamesPacksAndDaysInWords) {
    const struct {
        const char* name;
        bool daily;
        const char* heading;
    } cases[] = {
        {"easy-07", false, "Easy 7"},
        {"hard-30", false, "Hard 30"},
        {"2027-01-03", true, "Daily puzzle 2027-01-03"},
        {"my-puzzle", false, "my-puzzle"},
        {"medium-x1", false, "medium-x1"},
        {"easy-", false, "easy-"},
        {"corner", false, "corner"},
    };
    for (const auto& c : cases) EXPECT_EQ(game::PuzzleTitle::Heading(c.name, c.daily), c.heading) << c.name;
}

TEST(PuzzlePlay, ALongerWinEarnsFewerStars) {
    // Two swipes more than the shortest: a ball first swiped into a wall beside it, twice. The first easy
    // puzzle with a ball beside a wall is played.
    game::rules::Puzzle puzzle;
    std::optional<game::rules::Move> idle;
    for (uint64_t seed = 1; seed <= 30 && !idle; ++seed) {
        puzzle = game::rules::Generate(seed, game::rules::Difficulty::Easy);
        const auto board = game::rules::BoardOf(puzzle.layout);
        for (game::rules::Cell c : board.balls)
            for (auto d : game::rules::kDirections) {
                const auto next = game::rules::Step(c, d);
                if (!idle && game::rules::OnBoard(next) && game::rules::Board::At(board.walls, next)) idle = {{c, d}};
            }
    }
    ASSERT_TRUE(idle) << "some easy puzzle has a ball beside a wall";
    play::PlayOptions options;
    options.puzzle = game::PuzzleRequest{"three", "three.json", game::PuzzleText(puzzle), false};
    play::PlayHarness game(options);
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    std::vector<game::rules::Move> moves = {*idle, *idle};
    moves.insert(moves.end(), puzzle.analysis.moves.begin(), puzzle.analysis.moves.end());
    const Won won = Play(game, moves);
    EXPECT_EQ(won.score.rfind("2 stars: ", 0), 0u) << won.score;
}

TEST(PuzzlePlay, UndoTakesSwipesBackAndALossUndoneLeavesTwoStars) {
    const auto puzzle = game::rules::Generate(3, game::rules::Difficulty::Easy);
    const auto board = game::rules::BoardOf(puzzle.layout);
    const auto& win = puzzle.analysis.moves;
    std::optional<game::rules::Move> losing;
    for (const auto& m : game::rules::LegalMoves(board)) {
        const auto r = game::rules::Swipe(board, m.cell, m.dir);
        if (!losing && r.certain && r.board.outcome == game::rules::Outcome::Lost) losing = m;
    }
    ASSERT_TRUE(losing);
    play::PlayOptions options;
    options.puzzle = game::PuzzleRequest{"three", "three.json", game::PuzzleText(puzzle), false};
    play::PlayHarness game(options);
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));

    // In play: the first swipe of the win, taken back by the button; the ball stands where it started.
    game.Swipe({win[0].cell.i, win[0].cell.j}, win[0].dir);
    ASSERT_TRUE(game.RunUntil([&] { return game.gameplay().CanUndo(); }, 3));
    game.RunSeconds(1.5);
    game.Click("UndoButton");
    game.RunSeconds(0.5);
    EXPECT_NE(game.BallAt({win[0].cell.i, win[0].cell.j}), nullptr);
    EXPECT_FALSE(game.gameplay().CanUndo()) << "nothing is left to take back";
    // Again, by a pad's B.
    game.Swipe({win[0].cell.i, win[0].cell.j}, win[0].dir);
    game.RunSeconds(1.5);
    game.PressKey(engine::Key::PadB);
    game.RunSeconds(0.5);
    EXPECT_NE(game.BallAt({win[0].cell.i, win[0].cell.j}), nullptr);

    // A loss, taken back from the failure panel.
    game.Swipe({losing->cell.i, losing->cell.j}, losing->dir);
    ASSERT_TRUE(game.WaitForUI(UIState::FailLevel, 8));
    game.RunSeconds(2.5);
    game.Click("ButtonUndo");
    ASSERT_TRUE(game.WaitForUI(UIState::InGame, 2));
    EXPECT_EQ(game.gameplay().state, game::SceneState::InGame);
    game.RunSeconds(0.5);
    EXPECT_EQ(game.Named("LevelFailedSection").size(), 0u) << "the failure panel goes";

    const auto undos = game.Traced("puzzle.undo");
    ASSERT_EQ(undos.size(), 3u);
    EXPECT_EQ(undos[1].data.at("after_loss"), false);
    EXPECT_EQ(undos[2].data.at("after_loss"), true);
    EXPECT_EQ(undos[2].data.at("moves"), 0);

    const Won won = Play(game, win);
    const std::string n = std::to_string(puzzle.rating.length);
    EXPECT_EQ(won.score, "2 stars: " + n + " moves, best " + n);
}

TEST(PuzzlePlay, AfterTryAgainIsPressedUndoTakesNothingBack) {
    const auto puzzle = game::rules::Generate(3, game::rules::Difficulty::Easy);
    const auto board = game::rules::BoardOf(puzzle.layout);
    play::PlayOptions options;
    options.puzzle = game::PuzzleRequest{"three", "three.json", game::PuzzleText(puzzle), false};
    play::PlayHarness game(options);
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    for (const auto& m : game::rules::LegalMoves(board)) {
        const auto r = game::rules::Swipe(board, m.cell, m.dir);
        if (!r.certain || r.board.outcome != game::rules::Outcome::Lost) continue;
        game.Swipe({m.cell.i, m.cell.j}, m.dir);
        break;
    }
    ASSERT_TRUE(game.WaitForUI(UIState::FailLevel, 8));
    game.RunSeconds(2.5);
    game.Click("ButtonRewarded");
    game.PressKey(engine::Key::U);
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu, 5));
    EXPECT_EQ(game.Traced("puzzle.undo").size(), 0u);
    EXPECT_EQ(game.gameplay().activePlayer, int(puzzle.layout.balls.size()));
    EXPECT_FALSE(game.gameplay().CanUndo());
}

}  // namespace
