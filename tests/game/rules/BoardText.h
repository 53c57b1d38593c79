#pragma once
// Boards drawn as text for the model's tests: seven rows of seven characters, row r is j = 6 - r (far
// edge on top, as the camera shows it), column c is i = c. 'o' a ball, '#' a wall, 'x' a trap, '$' a
// coin, 'F' a finish line, 'T' a trigger tile whose gates are the 'g' cells, ' ' or '.' floor, '_' no
// floor. Glasses are given apart, by edge and lane.
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include "game/rules/Board.h"

namespace rules_test {

inline game::rules::Board Draw(std::initializer_list<const char*> rows,
                               std::initializer_list<std::pair<game::rules::Edge, int>> glasses = {}) {
    using game::rules::Board;
    using game::rules::Cell;
    if (rows.size() != 7) throw std::logic_error("a board has seven rows");
    Board b;
    game::rules::Tile tile;
    bool hasTile = false;
    int r = 0;
    for (const char* row : rows) {
        const std::string line(row);
        if (line.size() != 7) throw std::logic_error("a row has seven cells: \"" + line + "\"");
        for (int i = 0; i < 7; ++i) {
            const Cell c{i, 6 - r};
            Board::At(b.floor, c) = line[size_t(i)] != '_';
            switch (line[size_t(i)]) {
            case 'o': b.balls.push_back(c); break;
            case '#': Board::At(b.walls, c) = true; break;
            case 'x': Board::At(b.traps, c) = true; break;
            case '$': Board::At(b.coins, c) = true; break;
            case 'F': Board::At(b.finish, c) = true; break;
            case 'T': tile.cell = c; hasTile = true; break;
            case 'g': tile.gates.push_back(c); Board::At(b.walls, c) = true; break;
            default: break;
            }
        }
        ++r;
    }
    if (hasTile) b.tiles.push_back(tile);
    int n = 0;
    for (auto [edge, lane] : glasses) b.glasses.push_back({edge, lane, false, "Glass" + std::to_string(++n)});
    b.ballCount = static_cast<int>(b.balls.size());
    return b;
}

}  // namespace rules_test
