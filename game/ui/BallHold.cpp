/*
 * Switches off CharMovement on the objects tagged "Player" and keeps a reference to each one it
 * changed, so that Release can restore just those that still exist.
 */
#include "game/ui/BallHold.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/pieces/CharMovement.h"

namespace game {

void BallHold::Hold(engine::Scene& scene) {
    for (engine::GameObject* ball : scene.FindGameObjectsWithTag("Player")) {
        auto* movement = ball->GetComponent<CharMovement>();
        // A ball that is already off is left out of `held`, so Release does not switch it on, and
        // a second Hold adds no duplicates.
        if (movement && movement->enabled()) {
            movement->SetEnabled(false);
            held.emplace_back(movement);
        }
    }
}

void BallHold::Release() {
    for (const auto& ball : held)
        if (CharMovement* movement = ball.Get()) movement->SetEnabled(true);
    held.clear();
}

}  // namespace game
