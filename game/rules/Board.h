#pragma once
// The board as the rules see it: plain data, no scene objects. Cells [i, j] of a 7 by 7 board, each with
// or without a floor block, and what stands on them; glasses wait beyond the edges, one per lane at most.
// The game builds its scene and this model from the same level template and ball grid
// (game/core/LevelBoard.h), so the two always describe one board.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "game/pieces/Direction.h"

namespace game::rules {

constexpr int kBoardSize = 7;

struct Cell {
    int i = 0, j = 0;
    friend bool operator==(Cell, Cell) = default;
    friend auto operator<=>(Cell, Cell) = default;
};

/// The neighbour of `c` one step in `dir` (x = i, z = j; Up is +z). Inline: searches call it most.
inline Cell Step(Cell c, Direction dir) {
    switch (dir) {
    case Direction::Up: return {c.i, c.j + 1};
    case Direction::Down: return {c.i, c.j - 1};
    case Direction::Left: return {c.i - 1, c.j};
    case Direction::Right: return {c.i + 1, c.j};
    default: return c;
    }
}
inline bool OnBoard(Cell c) { return c.i >= 0 && c.i < kBoardSize && c.j >= 0 && c.j < kBoardSize; }
/// The four directions a ball can be swiped in, in enum order.
constexpr std::array<Direction, 4> kDirections = {Direction::Up, Direction::Down, Direction::Left, Direction::Right};
const char* DirectionName(Direction dir);
std::optional<Direction> DirectionNamed(const std::string& name);

/// The edge a glass stands beyond.
enum class Edge { Far, Right, Near, Left };

struct Glass {
    Edge edge = Edge::Far;
    int lane = 0;         ///< the column (far and near edges) or row (left and right) it is in line with
    bool filled = false;  ///< a ball has dropped in
    std::string name;     ///< the template object's name, for messages and comparison with the scene
};

/// A trigger tile and the walls it removes when a ball first crosses it.
struct Tile {
    Cell cell;
    std::vector<Cell> gates;
    bool used = false;
};

enum class Outcome { Playing, Won, Lost };

template <class T> using CellMap = std::array<std::array<T, kBoardSize>, kBoardSize>;

struct Board {
    CellMap<bool> floor{};
    CellMap<bool> walls{};
    CellMap<bool> traps{};
    CellMap<bool> coins{};   ///< coins not yet collected
    CellMap<bool> finish{};  ///< finish lines
    std::vector<Tile> tiles;
    std::vector<Glass> glasses;
    std::vector<Cell> balls;  ///< balls still on the board, in creation order
    int ballCount = 0;        ///< balls placed by the grid: the number of fills that wins
    int fills = 0;
    int coinsTaken = 0;
    Outcome outcome = Outcome::Playing;

    template <class T> static T& At(CellMap<T>& m, Cell c) { return m[size_t(c.i)][size_t(c.j)]; }
    template <class T> static const T& At(const CellMap<T>& m, Cell c) { return m[size_t(c.i)][size_t(c.j)]; }
    /// Index into `balls` of the ball on `c`, or -1.
    int BallOn(Cell c) const {
        for (size_t k = 0; k < balls.size(); ++k)
            if (balls[k] == c) return static_cast<int>(k);
        return -1;
    }
    /// The glass a ball leaving the board from `c` in `dir` drops into, or nullptr.
    const Glass* GlassPast(Cell c, Direction dir) const;
    Glass* GlassPast(Cell c, Direction dir);
    /// A compact text of what can still change (balls, fills, tiles): equal keys, equal futures.
    std::string Key() const;
};

}  // namespace game::rules
