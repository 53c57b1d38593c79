#pragma once
#include "engine/core/Math.h"

namespace game {

/// The board cell point nearest to `position`: each coordinate rounded on its own, in double precision,
/// halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), through a 32-bit integer.
engine::Vec3 SnapToGrid(engine::Vec3 position);

}  // namespace game
