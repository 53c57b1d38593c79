#pragma once
// The scene's one light, shared by the passes that shade or cast from it.
#include "engine/core/Math.h"

namespace engine::gl {

/// Towards the light: from above, a little from the left and from the camera's side of the board.
inline constexpr Vec3 kLightDirection{-0.32f, 0.86f, -0.4f};

}  // namespace engine::gl
