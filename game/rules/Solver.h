#pragma once
// Breadth-first search over every swipe sequence of a board, on the rules model: the shortest win, how
// many states it took, and which first moves already make the level unwinnable.
#include <cstddef>
#include <optional>
#include <vector>
#include "game/rules/Board.h"

namespace game::rules {

struct Move {
    Cell cell;
    Direction dir = Direction::Idle;
    friend bool operator==(const Move&, const Move&) = default;
};

struct Analysis {
    bool solvable = false;
    std::vector<Move> moves;   ///< a shortest win, when solvable
    size_t states = 0;         ///< distinct boards reached
    int losingFirstMoves = 0;  ///< first moves after which no win can follow (or whose outcome is unsure)
    std::vector<Move> losing;  ///< those first moves, in the order of LegalMoves
    int firstMoves = 0;        ///< legal first moves
    bool lostInOne = false;    ///< some first move loses the level at once
    bool complete = true;      ///< false when the search stopped at its state limit
};

/// The moves of `board` that change it, in cell order of the balls, then direction order.
std::vector<Move> LegalMoves(const Board& board);

/// Lengths of shortest win, both ends included.
struct LengthBand {
    int shortest = 0, longest = 0;
};

/// With `wanted`, the search stops (incomplete, with no losing moves) as soon as it knows that the
/// shortest win is not within it (a shorter win found, or every board up to its longest searched) or
/// that it cannot be complete (the state limit reached).
Analysis Solve(const Board& board, size_t stateLimit = 2'000'000, std::optional<LengthBand> wanted = std::nullopt);

}  // namespace game::rules
