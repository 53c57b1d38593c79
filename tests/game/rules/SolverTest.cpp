// The breadth-first search: shortest wins, states, and first moves that lose.
#include <gtest/gtest.h>
#include "game/rules/Solver.h"
#include "game/rules/Swipe.h"
#include "tests/game/rules/BoardText.h"

namespace {

using game::Direction;
using game::rules::Edge;
using game::rules::Move;
using game::rules::Solve;
using rules_test::Draw;

TEST(RulesSolver, OneSwipeIntoTheGlassInLine) {
    const auto b = Draw({".......", ".......", ".......", "...o...", ".......", ".......", "......."}, {{Edge::Far, 3}});
    const auto a = Solve(b);
    ASSERT_TRUE(a.solvable);
    EXPECT_EQ(a.moves, (std::vector<Move>{{{3, 3}, Direction::Up}}));
    EXPECT_EQ(a.losingFirstMoves, 3);
    EXPECT_TRUE(a.lostInOne);
}

TEST(RulesSolver, TheShortestWinStopsAtAWallFirst) {
    // The ball must first stop under the wall to line up with the glass on the right of row 5.
    const auto b = Draw({"#......", ".......", ".......", ".......", ".......", ".......", "o......"},
                        {{Edge::Right, 5}});
    const auto a = Solve(b);
    ASSERT_TRUE(a.solvable);
    EXPECT_EQ(a.moves, (std::vector<Move>{{{0, 0}, Direction::Up}, {{0, 5}, Direction::Right}}));
    // Replaying the moves wins.
    game::rules::Board at = b;
    for (const Move& m : a.moves) at = game::rules::Swipe(at, m.cell, m.dir).board;
    EXPECT_EQ(at.outcome, game::rules::Outcome::Won);
    EXPECT_GT(a.states, a.moves.size());
}

// A search told which lengths of shortest win it wants stops once the length is known to be outside
// them, and otherwise gives what the whole search gives. The board's shortest win takes two swipes.
TEST(RulesSolver, AWantedLengthCutsTheSearchShortOnlyOutsideIt) {
    const auto b = Draw({"#......", ".......", ".......", ".......", ".......", ".......", "o......"},
                        {{Edge::Right, 5}});
    const auto whole = Solve(b);
    ASSERT_EQ(whole.moves.size(), 2u);
    struct Case {
        int shortest, longest;
        bool complete;
    };
    for (const Case c : {Case{2, 2, true}, Case{1, 5, true}, Case{3, 9, false}, Case{0, 1, false}}) {
        SCOPED_TRACE(testing::Message() << "wanted " << c.shortest << " to " << c.longest);
        const auto a = Solve(b, 2'000'000, game::rules::LengthBand{c.shortest, c.longest});
        EXPECT_EQ(a.complete, c.complete);
        if (!c.complete) continue;
        EXPECT_EQ(a.moves, whole.moves);
        EXPECT_EQ(a.states, whole.states);
        EXPECT_EQ(a.losing, whole.losing);
    }
}

TEST(RulesSolver, ABoardWithoutAReachableGlassIsUnsolvable) {
    const auto b = Draw({".......", ".......", ".......", "...o...", ".......", ".......", "......."}, {{Edge::Far, 4}});
    const auto a = Solve(b);
    EXPECT_FALSE(a.solvable);
    EXPECT_TRUE(a.moves.empty());
    EXPECT_EQ(a.losingFirstMoves, 4);
    EXPECT_TRUE(a.complete);
}

// Two routes to a glass: up and right in two moves, or right, up and right in three, the longer one
// first in move order. The search keeps the first win it reaches level by level: the shorter one.
TEST(RulesSolver, OfTwoRoutesTheShorterWins) {
    const auto b = Draw({"#......", ".......", "....#..", ".......", ".......", ".......", "o....#."},
                        {{Edge::Right, 5}, {Edge::Right, 3}});
    const auto a = Solve(b);
    ASSERT_TRUE(a.solvable);
    EXPECT_EQ(a.moves, (std::vector<Move>{{{0, 0}, Direction::Up}, {{0, 5}, Direction::Right}}));
    // The longer route wins too, so the board has both.
    game::rules::Board at = b;
    for (const Move& m : {Move{{0, 0}, Direction::Right}, Move{{4, 0}, Direction::Up}, Move{{4, 3}, Direction::Right}})
        at = game::rules::Swipe(at, m.cell, m.dir).board;
    EXPECT_EQ(at.outcome, game::rules::Outcome::Won);
}

// The only way up crosses a trigger tile and meets its gate while it sinks: how that ends is not
// settled, so the search does not take that move, the board counts as unsolvable, and the move as losing.
TEST(RulesSolver, AWinOnlyThroughAnUnsureMoveIsNoWin) {
    const auto b = Draw({".......", ".......", "...g...", ".......", "...T...", ".......", "...o..."}, {{Edge::Far, 3}});
    const auto first = game::rules::Swipe(b, {3, 0}, Direction::Up);
    ASSERT_FALSE(first.certain);
    ASSERT_EQ(first.board.outcome, game::rules::Outcome::Playing);
    ASSERT_EQ(game::rules::Swipe(first.board, first.board.balls[0], Direction::Up).board.outcome,
              game::rules::Outcome::Won)
        << "taken as sure, the unsure move would lead to a win";
    const auto a = Solve(b);
    EXPECT_FALSE(a.solvable);
    EXPECT_TRUE(a.moves.empty());
    EXPECT_EQ(a.losingFirstMoves, 4);
}

// Straight up, the ball meets the trigger tile's gate while it sinks: unsure, though it ends where the
// sure way round (right, up, left onto the tile) does, and that board is winnable. The unsure first move
// still counts as losing, and the win found goes the sure way.
TEST(RulesSolver, AnUnsureFirstMoveCountsAsLosingThoughItsBoardIsWinnable) {
    const auto b = Draw({".......", ".......", ".......", "...g#..", "..#T...", ".......", "...o.#."}, {{Edge::Far, 3}});
    const auto up = game::rules::Swipe(b, {3, 0}, Direction::Up);
    ASSERT_FALSE(up.certain);
    game::rules::Board around = b;
    for (const Move& m : {Move{{3, 0}, Direction::Right}, Move{{4, 0}, Direction::Up}, Move{{4, 2}, Direction::Left}}) {
        const auto r = game::rules::Swipe(around, m.cell, m.dir);
        ASSERT_TRUE(r.certain);
        around = r.board;
    }
    ASSERT_EQ(around.Key(), up.board.Key()) << "both ways end on the same board";
    const auto a = Solve(b);
    ASSERT_TRUE(a.solvable);
    EXPECT_EQ(a.moves, (std::vector<Move>{{{3, 0}, Direction::Right}, {{4, 0}, Direction::Up}, {{4, 2}, Direction::Left},
                                          {{3, 2}, Direction::Up}}));
    EXPECT_EQ(a.losingFirstMoves, 3) << "up (unsure), down and left (off the board)";
}

}  // namespace
