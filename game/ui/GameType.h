#pragma once
#include <cstdint>

namespace game {

/// Kind of heads-up display during play.
enum class GameType : int32_t {
    Normal = 0,  ///< the level number in a box and a progress bar
    Race = 1,    ///< the player's race position with an ordinal suffix
    None = 2,    ///< the puzzle display with the restart button
};

}  // namespace game
