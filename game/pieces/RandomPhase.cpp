/*
 * Starts an animator state part-way through; a prop without an animator throws.
 */
#include "game/pieces/RandomPhase.h"

#include <string>
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "game/pieces/Require.h"

namespace game {

void PlayAtRandomPhase(engine::Behaviour& prop, std::string_view state) {
    auto& animator = RequireComponent<engine::Animator>(prop.gameObject(), "Animator");
    // A draw of 0.25 starts the state a quarter of the way in.
    animator.Play(std::string(state), -1, prop.world().random().Range(0.0f, 1.0f));
}

}  // namespace game
