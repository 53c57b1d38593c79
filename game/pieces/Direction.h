#pragma once
#include <cstdint>

namespace game {

/// A ball's travel direction along one board axis.
enum class Direction : int32_t { Idle = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

}  // namespace game
