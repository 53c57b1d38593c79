#pragma once
// Where a swipe in a board direction goes on the screen, for everything that synthesizes one (scripts, the keys,
// the solver's replays, tests): Up is up the screen (away over the board), screen y grows upwards.
#include "engine/core/Math.h"
#include "game/pieces/Direction.h"

namespace game {

/// The swipe they make unless told otherwise: its travel on the screen and its press-to-release time.
inline constexpr float kSwipePixels = 200;
inline constexpr double kSwipeSeconds = 0.15;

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
