#pragma once
// The rules model of a board, read from the same level template and ball grid that SetupGame builds the
// scene from. Props are recognised as the contact rules recognise them: walls by "PathBlock" in the
// name, traps, coins, trigger tiles and finish lines by tag, glasses by their "liqtrig" volume. A trigger
// tile removes the walls that share its parent (the tile template's own gate, or the walls a level
// places beside it).
#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "game/core/Level.h"
#include "game/rules/Board.h"

namespace game {

/// Throws std::runtime_error naming the template's file and the object when a prop stands where the
/// model has no place for it (off the cells, or a glass that is not in line with a lane past an edge).
rules::Board LevelBoard(const engine::Template& level, const LevelGrid& grid);

/// The board of level slot `slot`: its level template loaded from `world`'s content, with `grid`.
rules::Board SlotBoard(engine::World& world, int slot, const LevelGrid& grid);
/// The same with the slot's own grid from the catalogue.
rules::Board SlotBoard(engine::World& world, int slot);
/// The board `world` plays: its puzzle's when it plays one, else level slot `slot`'s.
rules::Board PlayedBoard(engine::World& world, int slot);

}  // namespace game
