/*
 * Starts four tweens together; the X and Y scales reach zero at 4.5 s, as the lift ends, while Z
 * needs 9 s.
 */
#include "game/pieces/fadeout.h"

#include "engine/tween/TweenSystem.h"

namespace game {

void fadeout::Start() {
    auto& tweens = engine::TweenSystem::In(world());
    tweens.Scale(transform(), engine::Axis::X, 0.0f, 4.5f);
    tweens.Scale(transform(), engine::Axis::Y, 0.0f, 4.5f);
    tweens.Scale(transform(), engine::Axis::Z, 0.0f, 9.0f);
    tweens.LocalMove(transform(), engine::Axis::Y, 1.7f, 4.5f);
}

}  // namespace game
