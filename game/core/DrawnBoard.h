#pragma once
// Where the main camera draws each cell of the board in play, sorted by what stands on it: for test
// hooks and picture tests, which sample the picture where the model says a ball or a prop is. The cells
// come from the board model of the level as it starts; the points from the scene, so they follow
// whatever shape a prop is given.
#include <vector>
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/rules/Board.h"

namespace game {

/// A model cell and the screen point (render pixels, y up) where it shows.
struct DrawnCell {
    rules::Cell cell;
    engine::Vec2 point;
};

/// Balls at their centre; walls, gates, tiles, finish lines and bare floor at the centre of their top;
/// traps and coins (shapes standing up on the cell) at the centre of what they draw.
struct DrawnBoard {
    std::vector<DrawnCell> balls, traps, walls, tiles, gates, finish, coins;
    std::vector<DrawnCell> floor;  ///< floor cells with nothing on them
};

/// The board in play as the main camera shows it; empty lists without a board or a camera.
DrawnBoard DrawBoard(engine::World& world);

}  // namespace game
