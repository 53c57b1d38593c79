#pragma once
// Where a swipe on a board cell starts and which way it goes on the screen, for everything that
// synthesizes one (scripts, the keys, the solver's replays, tests): Up is up the screen (away over the
// board), screen y grows upwards.
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "game/pieces/Direction.h"

namespace game {

/// The swipe they make unless told otherwise: its travel on the screen and its press-to-release time.
inline constexpr float kSwipePixels = 200;
inline constexpr double kSwipeSeconds = 0.15;

/// Where a swipe on cell [i, j] starts: the screen point of the cell at ball height.
inline engine::Vec2 CellScreenPoint(const engine::Camera& camera, float i, float j) {
    const engine::Vec3 p = camera.WorldToScreenPoint({i, 1, j});
    return {p.x, p.y};
}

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
