#pragma once
#include <utility>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/core/RootManager.h"

namespace game {

/// Base of every behaviour that talks to the managers: copies the run's registry once, as the first step
/// of its life start, and never again. The links are handles, so a manager that is gone reads as null.
class TandroBehavior : public engine::Behaviour {
public:
    engine::Ref<GUIManager> uiManager;
    engine::Ref<LevelManager> levelManager;
    engine::Ref<AudioManager> audioManager;
    engine::Ref<AnimationManager> animManager;
    engine::Ref<GamePlayManager> gameplayManager;

    void LoadManagers();

protected:
    /// `f` as a callback that does nothing once this behaviour is gone: delayed calls, tween callbacks and
    /// listeners may outlive it, so `f` may use `this` only through this guard.
    template <class F> auto WhileAlive(F f) {
        return [self = engine::Ref<engine::Behaviour>(this), f = std::move(f)] {
            if (self) f();
        };
    }
};

}  // namespace game
