/*
 * Tweens the block's rim on the first step and ignores later ones.
 */
#include "game/pieces/CubeColorize.h"

#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "game/pieces/Require.h"

namespace game {

void CubeColorize::Stepped() {
    if (pressed) return;
    // Set before the lookup, so a missing renderer throws on the first step only.
    pressed = true;
    auto& renderer = RequireComponent<engine::MeshRenderer>(gameObject(), "MeshRenderer");
    engine::TweenSystem::In(world()).MaterialFloat(gameObject(), renderer.material(), "_FlatRimSize", 1.0f, 0.65f);
}

}  // namespace game
