#pragma once
// One swipe as a pure function: the board before, the ball's cell and a direction in; the board after the
// whole move has come to rest, and what happened on the way, out. The rules are the contact rules of the
// game played one lane at a time: a ball slides until a wall on the next cell stops it, it strikes the
// ball on the next cell (and that ball slides on), it leaves the board (into the glass past that edge,
// or down), or it touches a trap; it collects coins, sets off trigger tiles and wins on a finish line.
#include <vector>
#include "game/rules/Board.h"

namespace game::rules {

struct Event {
    enum class Kind {
        Slide,    ///< ball moved from `from` to `to`
        Stop,     ///< ball stopped on `from`: a wall stands on the next cell
        Strike,   ///< ball on `from` struck the ball on `to`, which slides on
        Coin,     ///< coin on `to` collected
        Tile,     ///< trigger tile on `to` crossed; its walls go once the move is over
        Fill,     ///< ball left `from` into the empty glass `glass`
        Fall,     ///< ball left the board from `from` with no glass to take it
        Refill,   ///< ball left `from` into the glass `glass`, which is already filled
        Trap,     ///< ball on `from` touched the trap on `to`
        Finish,   ///< ball crossed the finish line on `to`
    };
    Kind kind = Kind::Slide;
    Cell from, to;
    int glass = -1;  ///< index into Board::glasses for fills
};

struct SwipeResult {
    Board board;
    std::vector<Event> events;
    /// False when the ball on `from` was no ball, could not move, or the level was already decided.
    bool moved = false;
    /// False when the move depends on timing the rules do not settle: a ball handed a direction meets
    /// another ball before it may pass the direction on, a ball reaches a wall of a trigger tile that
    /// this same move set off while the wall is still sinking, or a ball drops into a filled glass (it
    /// may strike the ball in it and lose, or come to rest on it). Such a move is never part of a solution.
    bool certain = true;
};

/// Plays a swipe of the ball on `from` in `dir` to the end of the move.
SwipeResult Swipe(const Board& board, Cell from, Direction dir);

struct SwipeFlags {
    bool moved = false;
    bool certain = true;
};
/// The same swipe played on `board` itself, its events kept only when `events` is given: for searches
/// that try many swipes and must not copy a board for each.
SwipeFlags SwipeInPlace(Board& board, Cell from, Direction dir, std::vector<Event>* events = nullptr);

}  // namespace game::rules
