#pragma once
#include "engine/core/Behaviour.h"
#include "game/core/RootManager.h"

namespace game {

/// Base of every behaviour that talks to the managers: copies the registry once, as the first step of
/// its life start, and never again.
class TandroBehavior : public engine::Behaviour {
public:
    GUIManager* uiManager = nullptr;
    LevelManager* levelManager = nullptr;
    AudioManager* audioManager = nullptr;
    AnimationManager* animManager = nullptr;
    GamePlayManager* gameplayManager = nullptr;

    void LoadManagers() {
        uiManager = RootManager::uiManager;
        levelManager = RootManager::levelManager;
        audioManager = RootManager::audioManager;
        animManager = RootManager::animManager;
        gameplayManager = RootManager::gameplayManager;
    }
};

}  // namespace game
