#include "game/rules/Board.h"

#include <algorithm>

namespace game::rules {

const char* DirectionName(Direction dir) {
    switch (dir) {
    case Direction::Up: return "Up";
    case Direction::Down: return "Down";
    case Direction::Left: return "Left";
    case Direction::Right: return "Right";
    default: return "Idle";
    }
}

// The match is exact, and "Idle" gives nullopt because kDirections leaves it out.
std::optional<Direction> DirectionNamed(const std::string& name) {
    for (Direction d : kDirections)
        if (name == DirectionName(d)) return d;
    return std::nullopt;
}

namespace {

// The edge and lane a ball leaving from `c` in `dir` crosses.
std::pair<Edge, int> Crossing(Cell c, Direction dir) {
    switch (dir) {
    case Direction::Up: return {Edge::Far, c.i};
    case Direction::Down: return {Edge::Near, c.i};
    case Direction::Left: return {Edge::Left, c.j};
    default: return {Edge::Right, c.j};
    }
}

}  // namespace

// Only edge and lane are compared, not whether `c` lies at that edge; Swipe asks only when the
// next cell is off the board.
const Glass* Board::GlassPast(Cell c, Direction dir) const {
    const auto [edge, lane] = Crossing(c, dir);
    for (const Glass& g : glasses)
        if (g.edge == edge && g.lane == lane) return &g;
    return nullptr;
}

Glass* Board::GlassPast(Cell c, Direction dir) {
    return const_cast<Glass*>(static_cast<const Board&>(*this).GlassPast(c, dir));
}

// Balls are sorted because they are interchangeable. Coins are left out since they never affect
// the outcome, and walls because they follow from the used tiles, so keys compare only between
// boards grown from one start.
std::string Board::Key() const {
    std::vector<Cell> sorted = balls;
    std::sort(sorted.begin(), sorted.end());
    std::string key;
    key.reserve(sorted.size() + glasses.size() + tiles.size() + 2);
    // Cell [2, 3] becomes 2 * 7 + 3 = 17; the highest value is 48, so no cell can be mistaken for
    // the '|' after the balls.
    for (Cell c : sorted) key.push_back(static_cast<char>(c.i * kBoardSize + c.j));
    key.push_back('|');
    for (const Glass& g : glasses) key.push_back(g.filled ? '1' : '0');
    for (const Tile& t : tiles) key.push_back(t.used ? '1' : '0');
    key.push_back(static_cast<char>('0' + static_cast<int>(outcome)));
    return key;
}

}  // namespace game::rules
