/*
 * Turns elapsed seconds into written values. Advance and Complete settle the elapsed time, then
 * Render captures the start values if needed, applies the phase and fires the update callback. An
 * ended tween is only flagged `done` here, so a callback can still restart it before the system
 * sweeps it.
 */
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

Tween::Tween(TweenSystem& system, TweenTarget target, float duration)
    : players(&system), bound(std::move(target)) {
    time.duration = duration;
}

Tween::~Tween() = default;

bool Tween::Alive() const {
    // Generation 0 means the reference was never set, unlike one whose object has gone.
    if (bound.owner.handleValue().generation == 0) return true;
    GameObject* object = bound.owner.Get();
    if (!object || object->destroyed()) return false;
    return bound.component.handleValue().generation == 0 || bound.component.Get() != nullptr;
}

void Tween::Fire(const std::function<void()>& callback, std::string_view name) {
    if (callback) players->world().Guard(bound.owner.Get(), name, callback);
}

void Tween::Render(const TweenPhase& phase) {
    // Nothing is written during the delay unless the start values are already known, as after
    // From; the tween then holds them.
    if (!phase.begun && !captured) return;
    if (!captured) {
        Capture();
        captured = true;
    }
    Apply(phase);
    Fire(onUpdate, "OnUpdate");
}

void Tween::ApplyStart() { Render(TweenPhase{.begun = true, .loop = 0, .position = 0, .eased = 0}); }

void Tween::Advance(double seconds) {
    if (done || paused) return;
    if (!Alive()) {
        done = true;
        return;
    }
    elapsed += seconds;
    RenderAt(elapsed);
    // The update callback may have killed or restarted this tween.
    if (!done && elapsed >= time.End()) {
        // Flagged before the callback, so a Restart made inside it clears the flag and the tween
        // plays on.
        done = true;
        Fire(onComplete, "OnComplete");
    }
}

void Tween::Complete() {
    if (done) return;
    done = true;
    if (!Alive()) return;
    // An endless tween finishes its current pass: with no delay, 2 seconds a pass and 5 elapsed,
    // `last` is 2 and elapsed becomes 6.
    int last = time.loops == kEndless ? time.At(elapsed).loop : time.loops - 1;
    elapsed = time.delay + static_cast<double>(time.duration) * (last + 1);
    Render(time.EndOf(last));
    Fire(onComplete, "OnComplete");
}

void Tween::Kill(bool complete) {
    if (complete) Complete();
    done = true;
}

void Tween::Restart() {
    if (captured && Alive()) ApplyStart();
    elapsed = 0;
    done = false;
    paused = false;
}

void Tween::Rewind() {
    Restart();
    paused = true;
}

}  // namespace engine
