#pragma once
#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

/// A finger on the screen as this frame sees it.
struct Touch {
    int fingerId = 0;
    Vec2 position;  ///< pixels of the render resolution, y up
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
