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

TEST(RulesSolver, ABoardWithoutAReachableGlassIsUnsolvable) {
    const auto b = Draw({".......", ".......", ".......", "...o...", ".......", ".......", "......."}, {{Edge::Far, 4}});
    const auto a = Solve(b);
    EXPECT_FALSE(a.solvable);
    EXPECT_TRUE(a.moves.empty());
    EXPECT_EQ(a.losingFirstMoves, 4);
    EXPECT_TRUE(a.complete);
}

}  // namespace
