#pragma once
// The registry through which behaviours find the five managers of a run. Each manager writes itself here
// in its creation hook; the entries are handles, so a manager that is gone reads as null. One per run,
// kept by the run's GameContext.
#include "engine/core/Ref.h"

namespace engine {
class World;
}  // namespace engine

namespace game {

class LevelManager;
class GUIManager;
class AudioManager;
class GamePlayManager;
class AnimationManager;

class RootManager {
public:
    /// The registry of the run that `world` belongs to.
    static RootManager& Of(engine::World& world);

    LevelManager* levelManager() const;
    GUIManager* uiManager() const;
    AudioManager* audioManager() const;
    GamePlayManager* gameplayManager() const;
    AnimationManager* animManager() const;

    void Register(LevelManager& manager);
    void Register(GUIManager& manager);
    void Register(AudioManager& manager);
    void Register(GamePlayManager& manager);
    void Register(AnimationManager& manager);

private:
    engine::Ref<LevelManager> level;
    engine::Ref<GUIManager> ui;
    engine::Ref<AudioManager> audio;
    engine::Ref<GamePlayManager> gameplay;
    engine::Ref<AnimationManager> anim;
};

}  // namespace game
