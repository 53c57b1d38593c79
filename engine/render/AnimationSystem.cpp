/*
 * Keeps lists of woken components and steps the active ones by the frame's time.
 */
#include "engine/render/AnimationSystem.h"

#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
namespace {

// Destroyed components are swept out before the loop, so Get gives a live object there. A step
// must not add to the list it runs over, because growth would invalidate the loop.
template <class T, class F> void Each(std::vector<Ref<T>>& list, F&& step) {
    std::erase_if(list, [](const Ref<T>& r) { return r == nullptr; });
    for (const Ref<T>& r : list)
        if (T* c = r.Get(); c->isActiveAndEnabled()) step(*c);
}

}  // namespace

void AnimationSystem::Add(ParticleSystem& particles) { particleSystems.emplace_back(particles); }

void AnimationSystem::Add(Animator& animator) { animators.emplace_back(animator); }

void AnimationSystem::OnTweens(World& world) { Advance(world.time().deltaTime()); }

void AnimationSystem::Advance(float seconds) {
    Each(particleSystems, [seconds](ParticleSystem& p) { p.Simulate(seconds); });
    Each(animators, [seconds](Animator& a) { a.Advance(seconds); });
}

}  // namespace engine
