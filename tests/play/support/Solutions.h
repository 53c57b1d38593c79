#pragma once
// The solving swipes of the shipped boards: one swipe per ball sends each into the glass that waits off
// its edge. Ten levels share five layouts, so level n is solved like slot ((n - 1) % 5) + 1.
#include <vector>
#include "game/pieces/Direction.h"
#include "tests/play/support/PlayHarness.h"

namespace play {

struct Move {
    Cell cell;
    game::Direction dir;
};

inline const std::vector<Move>& SolutionOf(int level) {
    using game::Direction;
    static const std::vector<std::vector<Move>> layouts = {
        {{{1, 1}, Direction::Left}, {{5, 1}, Direction::Right}, {{4, 5}, Direction::Up}},
        {{{0, 5}, Direction::Left}, {{5, 5}, Direction::Up}, {{4, 2}, Direction::Down}},
        {{{3, 0}, Direction::Down}, {{6, 0}, Direction::Right}, {{4, 2}, Direction::Up}},
        {{{0, 3}, Direction::Left}, {{0, 5}, Direction::Left}, {{3, 2}, Direction::Down}, {{4, 4}, Direction::Right}},
        {{{6, 6}, Direction::Up}, {{4, 3}, Direction::Up}, {{2, 3}, Direction::Left}, {{6, 3}, Direction::Right},
         {{6, 1}, Direction::Right}},
    };
    return layouts[static_cast<size_t>((level - 1) % 5)];
}

/// Plays the solving swipes of `level` on the board in front of it.
inline void Solve(PlayHarness& game, int level) {
    for (const Move& m : SolutionOf(level)) game.Swipe(m.cell, m.dir);
}

}  // namespace play
