// Puzzle mode's scores: stars against the shortest win, each puzzle's best under its own key, and the
// streak of days won in a row.
#include <fstream>
#include <optional>
#include <sstream>
#include <gtest/gtest.h>
#include "game/core/GameHost.h"
#include "game/core/PlayerPreferences.h"
#include "game/core/PuzzleFile.h"
#include "game/core/PuzzleSession.h"
#include "game/rules/Solver.h"
#include "game/rules/Stars.h"
#include "game/rules/Swipe.h"
#include "tests/support/SourceContent.h"
#include "tests/support/TempDir.h"

namespace {

using game::PuzzleSession;

game::PuzzleRequest PackPuzzle(const std::string& file) {
    std::ifstream in(testing_support::SourceContentDir() / "Puzzles" / file);
    std::stringstream text;
    text << in.rdbuf();
    return {"easy-01", file, text.str(), false};
}

game::PuzzleRequest Daily(const std::string& date) {
    const auto seed = game::rules::DailySeed(date);
    return {date, date, game::PuzzleText(game::rules::Generate(*seed, game::rules::kDailyDifficulty)), true};
}

/// A run on `data` playing `request`, won after `swipes` swipes.
game::PuzzleWin WinWith(const testing_support::TempDir& data, game::PuzzleRequest request, int swipes) {
    game::GameConfig config;
    config.dataDir = data.path();
    config.contentDir = testing_support::SourceContentDir();
    config.puzzle = std::move(request);
    game::GameHost host(std::move(config));
    PuzzleSession& puzzle = *PuzzleSession::Of(host.world());
    puzzle.StartTry();
    for (int k = 0; k < swipes; ++k) puzzle.Swiped({-1, -1}, game::Direction::Up);
    return puzzle.RecordWin(host.store());
}

int Stored(const testing_support::TempDir& data, std::string_view key) {
    game::GameConfig config;
    config.dataDir = data.path();
    config.contentDir = testing_support::SourceContentDir();
    return game::GameHost(std::move(config)).store().GetInt(key, -1);
}

TEST(PuzzleStars, ThreeForTheShortestTwoForTwoMoreOneForAnyWin) {
    static_assert(game::rules::Stars(7, 7) == 3);
    static_assert(game::rules::Stars(8, 7) == 2);
    static_assert(game::rules::Stars(9, 7) == 2);
    static_assert(game::rules::Stars(10, 7) == 1);
    static_assert(game::rules::Stars(40, 7) == 1);
    // After a loss taken back with Undo.
    static_assert(game::rules::Stars(7, 7, true) == 2);
    static_assert(game::rules::Stars(9, 7, true) == 2);
    static_assert(game::rules::Stars(10, 7, true) == 1);
}

TEST(PuzzleSession, UndoHandsBackTheModelBeforeEachSwipeAndAnUndoneLossCostsTheThirdStar) {
    testing_support::TempDir data;
    game::GameConfig config;
    config.dataDir = data.path();
    config.contentDir = testing_support::SourceContentDir();
    config.puzzle = PackPuzzle("easy/01.json");
    game::GameHost host(std::move(config));
    PuzzleSession& puzzle = *PuzzleSession::Of(host.world());
    const game::rules::Board start = puzzle.startModel();
    const auto win = game::rules::Solve(start).moves;
    ASSERT_GE(win.size(), 2u);
    auto play = [&](const std::vector<game::rules::Move>& moves) {
        for (const auto& m : moves) puzzle.Swiped(m.cell, m.dir);
    };

    // Each undo gives back the board before its swipe, and the swipes count down with it.
    puzzle.StartTry();
    EXPECT_FALSE(puzzle.CanUndo());
    play({win[0], win[1]});
    const std::string afterFirst = game::rules::Swipe(start, win[0].cell, win[0].dir).board.Key();
    EXPECT_EQ(puzzle.Undo(false).Key(), afterFirst);
    EXPECT_EQ(puzzle.swipesThisTry(), 1);
    EXPECT_EQ(puzzle.Undo(false).Key(), start.Key());
    EXPECT_FALSE(puzzle.CanUndo());
    // Undos of swipes that lost nothing leave three stars to win.
    play(win);
    EXPECT_EQ(puzzle.model().outcome, game::rules::Outcome::Won);
    EXPECT_EQ(puzzle.RecordWin(host.store()).stars, 3);

    // A loss taken back, by the model's own account or by the game's, leaves two at most for the try.
    std::optional<game::rules::Move> losing;
    for (const auto& m : game::rules::LegalMoves(start))
        if (!losing && game::rules::Swipe(start, m.cell, m.dir).board.outcome == game::rules::Outcome::Lost) losing = m;
    ASSERT_TRUE(losing);
    for (const bool gameSawIt : {false, true}) {
        SCOPED_TRACE(gameSawIt);
        puzzle.StartTry();
        if (gameSawIt) play({win[0]});
        else play({*losing});
        puzzle.Undo(gameSawIt);
        EXPECT_TRUE(puzzle.lossUndone());
        play(win);
        const game::PuzzleWin w = puzzle.RecordWin(host.store());
        EXPECT_EQ(w.swipes, int(win.size()));
        EXPECT_EQ(w.stars, 2);
        EXPECT_EQ(w.share.substr(w.share.size() - 7), "2 stars");
    }
    // A new try starts with no loss behind it.
    puzzle.StartTry();
    EXPECT_FALSE(puzzle.lossUndone());
    play(win);
    EXPECT_EQ(puzzle.RecordWin(host.store()).stars, 3);
}

TEST(PuzzleSession, EachPuzzleKeepsItsBestStarsAndTheLadderIsUntouched) {
    testing_support::TempDir probe, data;
    const int shortest = WinWith(probe, PackPuzzle("easy/01.json"), 0).shortest;
    ASSERT_GT(shortest, 0);
    EXPECT_EQ(WinWith(data, PackPuzzle("easy/01.json"), shortest + 2).stars, 2);
    EXPECT_EQ(Stored(data, PuzzleSession::StoreKey("easy-01")), 2);
    const game::PuzzleWin best = WinWith(data, PackPuzzle("easy/01.json"), shortest);
    EXPECT_EQ(best.stars, 3);
    EXPECT_EQ(best.share, "pourball easy-01: " + std::to_string(shortest) + " moves, best " + std::to_string(shortest) +
                              ", 3 stars");
    // A worse win later keeps the best.
    const game::PuzzleWin worse = WinWith(data, PackPuzzle("easy/01.json"), shortest + 5);
    EXPECT_EQ(worse.stars, 1);
    EXPECT_EQ(worse.bestStars, 3);
    EXPECT_EQ(Stored(data, PuzzleSession::StoreKey("easy-01")), 3);
    for (auto key : {game::PlayerPreferences::LEVEL, game::PlayerPreferences::WIN_COUNT, game::PlayerPreferences::LOSE_COUNT})
        EXPECT_EQ(Stored(data, key), -1) << key;
}

TEST(PuzzleSession, TheStreakCountsDaysWonInARow) {
    testing_support::TempDir data;
    struct Step {
        const char* date;
        int streak;
    };
    // Across a year's end; a day missed starts again; an older day won late changes nothing.
    for (const Step s : {Step{"2026-12-31", 1}, Step{"2027-01-01", 2}, Step{"2027-01-01", 2}, Step{"2027-01-02", 3},
                         Step{"2027-01-04", 1}, Step{"2027-01-03", 1}, Step{"2027-01-05", 2}}) {
        const game::PuzzleWin w = WinWith(data, Daily(s.date), 50);
        EXPECT_EQ(w.streak, s.streak) << s.date;
        EXPECT_EQ(w.share.rfind(std::string("pourball ") + s.date + ": 50 moves, best ", 0), 0u) << w.share;
    }
    EXPECT_EQ(Stored(data, PuzzleSession::kLastDayKey), 20270105);
}

TEST(PuzzleSession, DayNumbersCountLeapDays) {
    EXPECT_EQ(game::DayNumber(19700101), 0);
    EXPECT_EQ(game::DayNumber(20240301) - game::DayNumber(20240228), 2);
    EXPECT_EQ(game::DayNumber(21000301) - game::DayNumber(21000228), 1);
    EXPECT_EQ(game::DayNumber(20000301) - game::DayNumber(20000228), 2);
}

TEST(PuzzleSession, AnUnwinnablePuzzleIsRefusedNamingItsFile) {
    game::GameConfig config;
    testing_support::TempDir data;
    config.dataDir = data.path();
    config.contentDir = testing_support::SourceContentDir();
    config.puzzle = game::PuzzleRequest{"mine", "mine.json",
                                        R"({"name": "P", "grid": [[1,0,0,0,0,0,0],[0,0,0,0,0,0,0],[0,0,0,0,0,0,0],)"
                                        R"([0,0,0,0,0,0,0],[0,0,0,0,0,0,0],[0,0,0,0,0,0,0],[0,0,0,0,0,0,0]]})",
                                        false};
    try {
        game::GameHost host(std::move(config));
        ADD_FAILURE() << "no glass, yet played";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("mine.json"), std::string::npos) << e.what();
    }
}

}  // namespace
