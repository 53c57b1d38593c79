#pragma once
// Moves known to end the purpose-built boards tests/play/levels/OneSwipe1 to 5, set on the five ball grids
// of the catalogue's cycle: one swipe per ball that wins it, and one swipe that loses a ball off the board.
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include "game/pieces/Direction.h"
#include "tests/play/support/PlayHarness.h"

namespace play {

struct Move {
    Cell cell;
    game::Direction dir;
};

struct LevelMoves {
    int slot;                 ///< place in the cycle, 1 to 5
    std::vector<Move> win;    ///< each ball into its glass
    Move lose;                ///< a ball off an edge with no glass
};

/// The moves of the board that `level` (1 or more) plays.
inline const LevelMoves& MovesFor(int level) {
    using game::Direction;
    static const std::vector<LevelMoves> all = {
        {1, {{{1, 1}, Direction::Left}, {{5, 1}, Direction::Right}, {{4, 5}, Direction::Up}}, {{1, 1}, Direction::Down}},
        {2, {{{0, 5}, Direction::Left}, {{5, 5}, Direction::Up}, {{4, 2}, Direction::Down}}, {{0, 5}, Direction::Up}},
        {3, {{{3, 0}, Direction::Down}, {{6, 0}, Direction::Right}, {{4, 2}, Direction::Up}}, {{3, 0}, Direction::Up}},
        {4, {{{0, 3}, Direction::Left}, {{0, 5}, Direction::Left}, {{3, 2}, Direction::Down}, {{4, 4}, Direction::Right}},
         {{0, 3}, Direction::Up}},
        {5, {{{6, 6}, Direction::Up}, {{4, 3}, Direction::Up}, {{2, 3}, Direction::Left}, {{6, 3}, Direction::Right},
             {{6, 1}, Direction::Right}},
         {{6, 6}, Direction::Down}},
    };
    return all[static_cast<size_t>((level - 1) % 5)];
}

/// Every level's template replaced by the one-swipe board of its grid, as PlayOptions::replace takes it.
inline std::map<std::string, std::filesystem::path> OneSwipeBoards() {
    std::map<std::string, std::filesystem::path> files;
    for (int level = 1; level <= 10; ++level)
        files["Prefabs/Levels/Level" + std::to_string(level) + ".json"] =
            PlayHarness::LevelFile("OneSwipe" + std::to_string((level - 1) % 5 + 1));
    return files;
}

}  // namespace play
