/*
 * Runs callbacks after a delay as scheduler routines owned by this object. CallAfter files the
 * handle of a tagged call in activeCoroutines, where StopCall looks it up to cancel it.
 */
#include "game/core/AnimationManager.h"

namespace game {

void AnimationManager::Awake() { RootManager::Of(world()).Register(*this); }

void AnimationManager::Start() { LoadManagers(); }

void AnimationManager::CallAfter(std::function<void()> callThis, float delayTime, std::optional<int32_t> tag) {
    auto routine = engine::Scheduler::Of(world()).StartRoutine(gameObject(), _CallAfter(std::move(callThis), delayTime, tag));
    if (tag) activeCoroutines[*tag] = routine;
}

// The parameters are taken by value because they live on in the coroutine across the wait, when
// the caller's own may be gone.
engine::Routine AnimationManager::_CallAfter(std::function<void()> callThis, float delayTime,
                                             std::optional<int32_t> tag) {
    if (delayTime > 0) co_await engine::WaitForSeconds(delayTime);
    if (callThis) callThis();
    // Whichever routine the entry holds: a reused tag loses its entry when the first call has run.
    if (tag) activeCoroutines.erase(*tag);
}

void AnimationManager::StopCall(int32_t tag) {
    auto it = activeCoroutines.find(tag);
    if (it == activeCoroutines.end()) return;
    // Copied out first, as erasing the entry ends the life of the handle that the iterator points
    // to.
    engine::RoutineHandle routine = it->second;
    activeCoroutines.erase(it);
    routine.Stop();
}

}  // namespace game
