#pragma once
#include <cstdint>

namespace game {

/// Kind of controls hint in the main menu.
enum class ControllerType : int32_t {
    DragSideWays = 0,  ///< the finger sweeps left and right beside an arrow
    DragFourWays = 1,  ///< the finger traces a figure-of-eight
    TapToStart = 2,    ///< the section as the scene has it, without animation
    HoldToPlay = 3,    ///< the finger presses and releases over a ring
};

}  // namespace game
