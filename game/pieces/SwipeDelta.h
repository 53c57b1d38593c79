#pragma once
// Where a swipe in a board direction goes on the screen, for everything that synthesizes one (scripts,
// the solver's replays, tests): Up is up the screen (away over the board), screen y grows upwards.
#include "engine/core/Math.h"
#include "game/pieces/Direction.h"

namespace game {

/// The screen offset of a swipe `pixels` long towards `dir`; none for Idle.
inline engine::Vec2 SwipeDelta(Direction dir, float pixels) {
    switch (dir) {
    case Direction::Up: return {0, pixels};
    case Direction::Down: return {0, -pixels};
    case Direction::Left: return {-pixels, 0};
    case Direction::Right: return {pixels, 0};
    default: return {};
    }
}

}  // namespace game
