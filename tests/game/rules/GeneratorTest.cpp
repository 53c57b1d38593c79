// The generator's rules: each reason a board is refused, on small boards, and what every kept board
// holds.
#include <gtest/gtest.h>
#include "game/rules/Generator.h"
#include "game/rules/Swipe.h"

namespace {

using game::Direction;
using game::rules::Cell;
using game::rules::Difficulty;
using game::rules::Edge;
using game::rules::Judge;
using game::rules::Layout;
using game::rules::Rejection;

TEST(RulesGenerator, TwoBallsInOneOpenLaneAreRefused) {
    Layout l;
    l.balls = {{3, 2}, {3, 5}};
    l.glasses = {{Edge::Far, 3}, {Edge::Right, 0}};
    EXPECT_TRUE(game::rules::HasOpenLane(l));
    EXPECT_EQ(Judge(l, Difficulty::Easy).rejection, Rejection::OpenLane);
    // A wall between the two balls closes the lane for the far one.
    l.walls = {{3, 4}};
    EXPECT_FALSE(game::rules::HasOpenLane(l));
    // One ball behind a wall in the lane of the glass on the left edge.
    Layout across;
    across.balls = {{1, 4}, {5, 4}};
    across.glasses = {{Edge::Left, 4}};
    across.traps = {{3, 4}};
    EXPECT_FALSE(game::rules::HasOpenLane(across));
}

TEST(RulesGenerator, RefusalsOnSmallBoards) {
    struct Case {
        const char* what;
        Layout layout;
        Difficulty difficulty;
        Rejection expected;
    };
    const Case cases[] = {
        {"the glass is out of every lane the ball can reach",
         {.balls = {{0, 0}}, .walls = {{1, 0}, {0, 1}}, .glasses = {{Edge::Far, 3}}},
         Difficulty::Easy,
         Rejection::Unsolvable},
        {"one swipe wins: too short for easy", {.balls = {{3, 3}}, .glasses = {{Edge::Far, 3}}}, Difficulty::Easy,
         Rejection::OutOfBand},
        {"up under the wall, then right: too short for hard",
         {.balls = {{0, 0}}, .walls = {{0, 4}}, .glasses = {{Edge::Right, 3}}},
         Difficulty::Hard,
         Rejection::OutOfBand},
    };
    for (const Case& c : cases) {
        const auto v = Judge(c.layout, c.difficulty);
        EXPECT_EQ(v.rejection, c.expected) << c.what << ": " << game::rules::RejectionName(v.rejection);
    }
}

TEST(RulesGenerator, AWinThroughATimingStrikeIsUnsure) {
    // The ball handed the swipe meets the third ball at once, before it may pass the swipe on.
    Layout l;
    l.balls = {{0, 3}, {1, 3}, {2, 3}};
    l.glasses = {{Edge::Right, 3}};
    const auto board = game::rules::BoardOf(l);
    EXPECT_FALSE(game::rules::WinIsSure(board, {{{0, 3}, Direction::Right}}));
    Layout one;
    one.balls = {{2, 3}};
    one.glasses = {{Edge::Right, 3}};
    EXPECT_TRUE(game::rules::WinIsSure(game::rules::BoardOf(one), {{{2, 3}, Direction::Right}}));
    EXPECT_FALSE(game::rules::WinIsSure(game::rules::BoardOf(one), {{{2, 3}, Direction::Left}}));
}

TEST(RulesGenerator, ABoardWhoseOnlyStraightShotWinsHasNoNaturalMistake) {
    // The ball in line with its glass wins at once: that shot is no mistake.
    Layout l;
    l.balls = {{3, 3}};
    l.glasses = {{Edge::Far, 3}};
    const auto board = game::rules::BoardOf(l);
    const auto a = game::rules::Solve(board);
    EXPECT_FALSE(game::rules::HasNaturalMistake(board, a));
}

TEST(RulesGenerator, APropThatChangesNothingIsRefused) {
    const auto p = game::rules::Generate(5, Difficulty::Easy);
    // Some cell takes a wall without changing the shortest win or making a losing move safe.
    bool refused = false;
    for (int i = 0; i < 7 && !refused; ++i)
        for (int j = 0; j < 7 && !refused; ++j) {
            Layout more = p.layout;
            more.coins.clear();
            const Cell c{i, j};
            if (game::rules::BoardOf(more).BallOn(c) >= 0) continue;
            const auto board = game::rules::BoardOf(more);
            if (game::rules::Board::At(board.walls, c) || game::rules::Board::At(board.traps, c)) continue;
            bool tileOrFinish = game::rules::Board::At(board.finish, c);
            for (const auto& t : board.tiles) tileOrFinish = tileOrFinish || t.cell == c;
            if (tileOrFinish) continue;
            more.walls.push_back(c);
            const auto v = Judge(more, Difficulty::Easy);
            refused = v.rejection == Rejection::IdleProp;
            if (!refused) continue;
            // The refusal hands back the board without an idle wall: one wall fewer, the same shortest win.
            ASSERT_TRUE(v.withoutIdle.has_value());
            EXPECT_EQ(v.withoutIdle->walls.size(), more.walls.size() - 1);
            EXPECT_EQ(v.withoutIdle->balls, more.balls);
            const auto a = game::rules::Solve(game::rules::BoardOf(*v.withoutIdle));
            EXPECT_EQ(int(a.moves.size()), p.rating.length);
        }
    EXPECT_TRUE(refused);
}

TEST(RulesGenerator, EveryKeptBoardHoldsEveryRule) {
    struct Case {
        uint64_t seed;
        Difficulty difficulty;
    };
    for (const Case c : {Case{5, Difficulty::Easy}, Case{8, Difficulty::Easy}, Case{7, Difficulty::Medium},
                         Case{7, Difficulty::Hard}}) {
        SCOPED_TRACE(c.seed);
        const auto p = game::rules::Generate(c.seed, c.difficulty);
        EXPECT_EQ(Judge(p.layout, c.difficulty).rejection, Rejection::None);
        const auto band = game::rules::BandOf(c.difficulty);
        EXPECT_GE(p.rating.length, band.shortest);
        EXPECT_LE(p.rating.length, band.longest);
        EXPECT_EQ(p.rating.length, int(p.analysis.moves.size()));
        EXPECT_GT(p.rating.losingFirstMoves, 0);
        const auto board = game::rules::BoardOf(p.layout);
        EXPECT_TRUE(game::rules::HasNaturalMistake(board, p.analysis));
        EXPECT_TRUE(game::rules::WinIsSure(board, p.analysis.moves));
        EXPECT_LE(p.rating.losingFirstMoves, p.rating.firstMoves);
        // Coins lie on the way of the shortest win and never under a ball at the start.
        for (Cell coin : p.layout.coins)
            EXPECT_EQ(game::rules::BoardOf(p.layout).BallOn(coin), -1);
        // The same seed makes the same board.
        const auto again = game::rules::Generate(c.seed, c.difficulty);
        EXPECT_EQ(again.layout.balls, p.layout.balls);
        EXPECT_EQ(again.layout.walls, p.layout.walls);
        EXPECT_EQ(again.analysis.moves, p.analysis.moves);
    }
}

TEST(RulesGenerator, AKeptFinishLineStandsOnABoardWithAGlassFewerThanBalls) {
    // With a glass for every ball a win that ends on the finish line leaves a glass idle.
    const auto p = game::rules::Generate(12, Difficulty::Medium);
    ASSERT_EQ(p.layout.finishes.size(), 1u);
    EXPECT_EQ(p.layout.glasses.size() + 1, p.layout.balls.size());
    EXPECT_EQ(Judge(p.layout, Difficulty::Medium).rejection, Rejection::None);
    // The finish line matters: without it no win is left.
    Layout without = p.layout;
    without.finishes.clear();
    EXPECT_EQ(Judge(without, Difficulty::Medium).rejection, Rejection::Unsolvable);
}

TEST(RulesGenerator, DifficultiesAndTheirBands) {
    EXPECT_EQ(game::rules::DifficultyNamed("hard"), Difficulty::Hard);
    EXPECT_EQ(game::rules::DifficultyNamed("Hard"), std::nullopt);
    EXPECT_GE(game::rules::BandOf(Difficulty::Hard).shortest, 9);
    EXPECT_LT(game::rules::BandOf(Difficulty::Easy).longest, game::rules::BandOf(Difficulty::Medium).shortest);
    EXPECT_LT(game::rules::BandOf(Difficulty::Medium).longest, game::rules::BandOf(Difficulty::Hard).shortest);
}

}  // namespace
