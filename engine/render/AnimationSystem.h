#pragma once
// Moves the render side's time-driven components on: every particle system and animator, by the frame's
// scaled time, in the tween step of the frame (after the tweens when it was added after them), so what
// is drawn is where the frame left things. Components join when they wake, in that order; inactive and
// disabled ones stand still. Add it to the World before building the scene.
#include <vector>
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

class Animator;
class ParticleSystem;

class AnimationSystem : public System {
public:
    void OnTweens(World& world) override;
    /// Moves every joined component on by `seconds`.
    void Advance(float seconds);

    /// Called by the components as they wake.
    void Add(ParticleSystem& particles);
    void Add(Animator& animator);

private:
    std::vector<Ref<ParticleSystem>> particleSystems;  // wake order; destroyed ones are swept
    std::vector<Ref<Animator>> animators;
};

}  // namespace engine
