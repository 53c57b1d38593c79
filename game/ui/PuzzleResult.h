#pragma once
// A puzzle win's score below the success panel's buttons: the stars, the moves against the best possible,
// and the puzzle's best (or, for the day's puzzle, the streak). A section of its own, made from its
// template under the panel the first time a puzzle is won; the ladder never shows it.
#include "engine/core/GameObject.h"
#include "game/core/PuzzleSession.h"

namespace game::ui {

void ShowPuzzleResult(engine::GameObject& successPanel, const PuzzleWin& win);

}  // namespace game::ui
