/*
 * Copies the manager links from the run's registry into the behaviour.
 */
#include "game/core/TandroBehavior.h"

#include "game/core/AnimationManager.h"
#include "game/core/AudioManager.h"
#include "game/core/GamePlayManager.h"
#include "game/core/LevelManager.h"
#include "game/ui/GUIManager.h"

namespace game {

// A manager that registers after this call stays null here, so registration has to come first.
void TandroBehavior::LoadManagers() {
    const RootManager& registry = RootManager::Of(world());
    uiManager = registry.uiManager();
    levelManager = registry.levelManager();
    audioManager = registry.audioManager();
    animManager = registry.animManager();
    gameplayManager = registry.gameplayManager();
}

}  // namespace game
