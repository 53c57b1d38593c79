#pragma once
// A board built afresh from its level template, brought to a state of the board model: the walls the
// model no longer has (the gates its tiles opened), the tiles already crossed and the coins taken go at
// once, and each glass the model has filled holds a ball at rest. The props are read as LevelBoard reads
// them, so the scene and the model describe one board again. The balls still in play are the caller's.
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "game/rules/Board.h"

namespace game {

/// `board`: the template's fresh instance; `ball`: the ball template, for the balls in the glasses;
/// `secondLook`: the liquid of levels 6 to 10. Throws std::runtime_error when a glass of the model is
/// not on the board.
void RestoreProps(engine::GameObject& board, const rules::Board& model, const engine::Template& ball,
                  bool secondLook);

}  // namespace game
