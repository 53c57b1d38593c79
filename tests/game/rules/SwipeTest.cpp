// One swipe on the model: hand-worked boards, one per rule, and the events they give.
#include <gtest/gtest.h>
#include "game/rules/Swipe.h"
#include "tests/game/rules/BoardText.h"

namespace {

using game::Direction;
using game::rules::Board;
using game::rules::Cell;
using game::rules::Edge;
using game::rules::Event;
using game::rules::Outcome;
using game::rules::Swipe;
using rules_test::Draw;

// Plays single swipes on boards drawn as text and checks the resulting board, the ordered events
// and whether the outcome is certain. Swipe returns a new board and leaves the one passed in as it
// was, so a test with two moves hands r.board to the second call. In the fourth text row j is 3;
// Right raises i and Up raises j. Kinds reduces the events to their kinds so that a whole sequence
// can be compared at once.
std::vector<Event::Kind> Kinds(const game::rules::SwipeResult& r) {
    std::vector<Event::Kind> out;
    for (const Event& e : r.events) out.push_back(e.kind);
    return out;
}

TEST(RulesSwipe, ABallSlidesToTheCellBeforeAWall) {
    // The ball starts at i = 1 and the wall stands at i = 4, so the ball comes to rest at i = 3.
    const Board b = Draw({".......", ".......", ".......", ".o..#..", ".......", ".......", "......."});
    const auto r = Swipe(b, {1, 3}, Direction::Right);
    EXPECT_TRUE(r.moved);
    EXPECT_EQ(r.board.balls, (std::vector<Cell>{{3, 3}}));
    EXPECT_EQ(r.events.back().kind, Event::Kind::Stop);
    EXPECT_EQ(r.board.outcome, Outcome::Playing);
    // Swiped into the wall again, it stays, and the move changes nothing.
    const auto again = Swipe(r.board, {3, 3}, Direction::Right);
    EXPECT_FALSE(again.moved);
    EXPECT_EQ(again.board.balls, r.board.balls);
}

TEST(RulesSwipe, WhatStandsBesideTheLaneIsPassed) {
    const Board b = Draw({".......", ".......", ".......", "..#o...", ".o.....", ".......", "......."},
                         {{Edge::Left, 3}});
    // The ball runs along j = 2, past the wall at (2, 3) and the ball at (3, 3), and leaves the
    // board on the right. The glass is on the left edge of lane 3, so it doesn't catch the ball
    // either.
    const auto r = Swipe(b, {1, 2}, Direction::Right);
    EXPECT_EQ(r.events.back().kind, Event::Kind::Fall) << "nothing in row 2 stops it";
    EXPECT_EQ(r.board.outcome, Outcome::Lost);
}

TEST(RulesSwipe, AStrikeHandsTheDirectionDownTheLane) {
    const Board b = Draw({".......", ".......", ".......", "o.o..#.", ".......", ".......", "......."});
    const auto r = Swipe(b, {0, 3}, Direction::Right);
    // There is one Slide for each cell entered: the first ball enters i = 1 and strikes the ball
    // at i = 2, which enters 3 and 4 and stops before the wall at 5. The striking ball gives no
    // Stop of its own.
    EXPECT_EQ(Kinds(r), (std::vector{Event::Kind::Slide, Event::Kind::Strike, Event::Kind::Slide,
                                     Event::Kind::Slide, Event::Kind::Stop}));
    // The balls keep their places in the list, so the first entry is still the ball that was
    // swiped.
    EXPECT_EQ(r.board.balls, (std::vector<Cell>{{1, 3}, {4, 3}}));
    EXPECT_TRUE(r.certain);
}

TEST(RulesSwipe, AStruckBallMeetingABallAtOnceIsUnsure) {
    const Board b = Draw({".......", ".......", ".......", "o.oo...", ".......", ".......", "......."});
    // The ball from i = 0 strikes the one at i = 2, which already touches the one at i = 3 and has
    // no free cell to roll through.
    EXPECT_FALSE(Swipe(b, {0, 3}, Direction::Right).certain);
    // Swiped straight into a touching ball, the strike is certain.
    EXPECT_TRUE(Swipe(b, {2, 3}, Direction::Right).certain);
}

TEST(RulesSwipe, GlassesFillOnceAndTheLastFillWins) {
    const Board b = Draw({".......", ".......", ".......", "....o..", "....o..", ".......", "......."},
                         {{Edge::Right, 3}, {Edge::Right, 2}});
    auto r = Swipe(b, {4, 3}, Direction::Right);
    EXPECT_EQ(r.events.back().kind, Event::Kind::Fill);
    // The number is the glass's place in the list given to Draw, so 0 is the one in lane 3.
    EXPECT_EQ(r.events.back().glass, 0);
    EXPECT_TRUE(r.board.glasses[0].filled);
    EXPECT_EQ(r.board.outcome, Outcome::Playing);
    // The second move must start from r.board, because b still has both glasses empty and would
    // end with one fill.
    r = Swipe(r.board, {4, 2}, Direction::Right);
    EXPECT_EQ(r.board.fills, 2);
    EXPECT_EQ(r.board.outcome, Outcome::Won);
}

TEST(RulesSwipe, ASecondBallIntoAFilledGlassLosesUnsurely) {
    const Board b = Draw({".......", ".......", ".......", "...oo..", ".......", ".......", "......."},
                         {{Edge::Right, 3}});
    auto r = Swipe(b, {4, 3}, Direction::Right);
    // The first fill must leave the level undecided even though no empty glass remains, since a
    // decided board lets no ball move.
    r = Swipe(r.board, {3, 3}, Direction::Right);
    EXPECT_EQ(r.events.back().kind, Event::Kind::Refill);
    EXPECT_EQ(r.board.outcome, Outcome::Lost);
    EXPECT_FALSE(r.certain) << "the physics may also leave it resting on the first ball";
}

TEST(RulesSwipe, TrapsFallsAndFinishLinesDecide) {
    // Each case supplies the row at j = 3, where the ball starts at i = 1 and meets whatever is at
    // i = 4, or the edge if nothing is there.
    struct Case {
        const char* row;
        Event::Kind last;
        Outcome outcome;
    };
    const Case cases[] = {
        {".o..x..", Event::Kind::Trap, Outcome::Lost},
        {".o.....", Event::Kind::Fall, Outcome::Lost},
        {".o..F..", Event::Kind::Finish, Outcome::Won},
        {".o.._..", Event::Kind::Fall, Outcome::Lost},  // a square with no floor block
    };
    for (const Case& c : cases) {
        // Adds the row to a failure message, since the cases share the same checks.
        SCOPED_TRACE(c.row);
        const Board b = Draw({".......", ".......", ".......", c.row, ".......", ".......", "......."});
        const auto r = Swipe(b, {1, 3}, Direction::Right);
        EXPECT_EQ(r.events.back().kind, c.last);
        EXPECT_EQ(r.board.outcome, c.outcome);
    }
}

TEST(RulesSwipe, CoinsAreTakenOnTheWay) {
    const Board b = Draw({".......", ".......", ".......", ".o$$.#.", ".......", ".......", "......."});
    const auto r = Swipe(b, {1, 3}, Direction::Right);
    EXPECT_EQ(r.board.coinsTaken, 2);
    // A taken coin is cleared from the board, so a later ball crossing the cell can't take it
    // again.
    EXPECT_FALSE(Board::At(r.board.coins, {2, 3}));
}

TEST(RulesSwipe, ATileOpensItsGateOnceTheMoveIsOver) {
    const Board b = Draw({".......", ".......", "...g...", "o..T..#", ".......", ".......", "...o..."});
    // The ball crosses the tile at (3, 3) and stops at i = 5 before the wall.
    auto r = Swipe(b, {0, 3}, Direction::Right);
    EXPECT_EQ(r.board.balls[0], (Cell{5, 3}));
    // Draw marks a gate cell as a wall too, so an open gate shows as a cleared wall at (3, 4).
    EXPECT_FALSE(Board::At(r.board.walls, {3, 4}));
    EXPECT_TRUE(r.board.tiles[0].used);
    // The gate no longer stops the ball in column 3.
    r = Swipe(r.board, {3, 0}, Direction::Up);
    EXPECT_EQ(r.events.back().kind, Event::Kind::Fall);
}

TEST(RulesSwipe, AGateSetOffByTheSameMoveIsUnsure) {
    // The ball crosses the tile and reaches its gate while the gate is still sinking.
    const Board b = Draw({".......", ".......", ".......", "...g...", ".......", "...T...", "...o..."});
    // On its way up from (3, 0) the ball meets the tile at (3, 1) and the gate at (3, 3) in one
    // move.
    EXPECT_FALSE(Swipe(b, {3, 0}, Direction::Up).certain);
}

TEST(RulesSwipe, NothingMovesOnceTheLevelIsDecided) {
    Board b = Draw({".......", ".......", ".......", ".o.....", ".......", ".......", "......."});
    // Set by hand: on an undecided board this same swipe would roll the ball off the right edge.
    b.outcome = Outcome::Won;
    EXPECT_FALSE(Swipe(b, {1, 3}, Direction::Right).moved);
    EXPECT_FALSE(Swipe(b, {2, 2}, Direction::Right).moved) << "no ball there";
}

}  // namespace
