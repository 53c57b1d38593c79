/*
 * Checks the link, starts both sinking tweens, then schedules both objects for destruction.
 */
#include "game/pieces/BlockTrigger.h"

#include <stdexcept>
#include "engine/core/Scene.h"
#include "engine/tween/TweenSystem.h"

namespace game {

void BlockTrigger::Triggered() {
    engine::GameObject* linked = triggerThis.Get();
    // Raised before any tween starts, so an unlinked tile stays in place.
    if (!linked) throw std::runtime_error("BlockTrigger on " + gameObject().name() + " has no triggerThis");
    auto& tweens = engine::TweenSystem::In(world());
    tweens.Move(transform(), engine::Axis::Y, -1.0f, 0.5f);
    tweens.Move(linked->transform(), engine::Axis::Y, -0.5f, 0.5f);
    engine::Scene& scene = gameObject().scene();
    // The 2 s delay outlasts the 0.5 s tweens.
    scene.Destroy(*linked, 2.0f);
    scene.Destroy(gameObject(), 2.0f);
}

}  // namespace game
