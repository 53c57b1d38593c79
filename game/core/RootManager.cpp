/*
 * Managers store themselves in handles through the Register overloads, and the getters resolve a
 * handle anew on each call. A getter's raw pointer therefore holds for immediate use only; code
 * that waits should keep a handle.
 */
#include "game/core/RootManager.h"

#include "game/core/AnimationManager.h"
#include "game/core/AudioManager.h"
#include "game/core/GameContext.h"
#include "game/core/GamePlayManager.h"
#include "game/core/LevelManager.h"
#include "game/ui/GUIManager.h"

namespace game {

RootManager& RootManager::Of(engine::World& world) { return GameContext::Of(world).managers(); }

LevelManager* RootManager::levelManager() const { return level.Get(); }
GUIManager* RootManager::uiManager() const { return ui.Get(); }
AudioManager* RootManager::audioManager() const { return audio.Get(); }
GamePlayManager* RootManager::gameplayManager() const { return gameplay.Get(); }
AnimationManager* RootManager::animManager() const { return anim.Get(); }

// Registering again replaces the earlier entry, so the last manager of a type wins.
void RootManager::Register(LevelManager& manager) { level = manager; }
void RootManager::Register(GUIManager& manager) { ui = manager; }
void RootManager::Register(AudioManager& manager) { audio = manager; }
void RootManager::Register(GamePlayManager& manager) { gameplay = manager; }
void RootManager::Register(AnimationManager& manager) { anim = manager; }

}  // namespace game
