/*
 * Plays owned tweens along one timeline, kept sorted by start time. Add places each tween and
 * extends the duration; Apply turns the phase into a timeline position and PlayTo shows every
 * tween at its own local time. When the loop number changes, the pass being left is played to its
 * end first, so its remaining completion callbacks still fire. Rewinding clears the per-element
 * progress that PlayTo uses to skip unchanged tweens.
 */
#include "engine/tween/Sequence.h"
#include <algorithm>
#include "engine/tween/TweenSystem.h"

namespace engine {

Sequence::Sequence(TweenSystem& system) : TweenOptions<Sequence>(system, TweenTarget{}, 0) {
    time.ease = Ease::Linear;
}

Sequence::~Sequence() = default;

Sequence& Sequence::Add(double start, Tween& tween) {
    std::unique_ptr<Tween> owned = system().Adopt(tween);
    // An endless tween would have no finite end to place later tweens after, so it plays once
    // here.
    if (owned->time.loops == kEndless) owned->time.loops = 1;
    Element element;
    element.start = start;
    element.span = owned->time.End();
    element.tween = std::move(owned);
    // Join lines up with the end of this tween's delay: start 2 with delay 0.5 makes the next
    // joined tween start at 2.5.
    lastStart = start + element.tween->time.delay;
    end = std::max(end, start + element.span);
    time.duration = static_cast<float>(end);
    // upper_bound puts a tween after those with an equal start, so ties play in the order added.
    auto at = std::upper_bound(elements.begin(), elements.end(), start,
                               [](double s, const Element& e) { return s < e.start; });
    elements.insert(at, std::move(element));
    return *this;
}

Sequence& Sequence::Append(Tween& tween) { return Add(end, tween); }
Sequence& Sequence::Join(Tween& tween) { return Add(lastStart, tween); }
Sequence& Sequence::Insert(float seconds, Tween& tween) { return Add(seconds, tween); }

Sequence& Sequence::AppendInterval(float seconds) {
    end += seconds;
    time.duration = static_cast<float>(end);
    return *this;
}

bool Sequence::Alive() const {
    // An empty sequence, or one holding only intervals, has no target to lose.
    if (elements.empty()) return true;
    for (const Element& e : elements)
        if (e.tween->Alive()) return true;
    return false;
}

void Sequence::Apply(const TweenPhase& phase) {
    if (phase.loop != shownLoop) {
        if (shownLoop >= 0) {
            // Finish the pass left behind before the new one begins.
            bool wasForward = Forward(shownLoop);
            PlayTo(wasForward ? end : 0, wasForward);
            if (time.loopType == LoopType::Restart) RewindElements();
        }
        shownLoop = phase.loop;
    }
    // Linear time keeps double precision, so steps land exactly on the tweens' ends.
    double progress = time.ease == Ease::Linear ? phase.position : static_cast<double>(phase.eased);
    PlayTo(std::clamp(progress, 0.0, 1.0) * end, Forward(phase.loop));
}

void Sequence::ApplyStart() {
    RewindElements();
    shownLoop = -1;
}

// Callbacks run from here may add to this sequence, so elements are reached by index and not held
// across a call into a tween.
void Sequence::PlayTo(double at, bool forward) {
    size_t count = elements.size();
    for (size_t k = 0; k < count; ++k) {
        Element& e = elements[forward ? k : count - 1 - k];
        Tween& tween = *e.tween;
        if (tween.done) continue;
        if (!tween.Alive()) {
            tween.done = true;  // its target is gone: it stops silently
            continue;
        }
        double local = at - e.start;
        // Minus one means not yet begun. With start 2, delay 0.5 and span 1.5, position 2.3 gives
        // -1, 2.6 gives about 0.6 and 9 gives 1.5.
        double shown = local < tween.time.delay ? -1 : std::min(local, e.span);
        if (shown == e.shown) continue;
        e.shown = shown;
        if (shown < 0) {
            // Playing backward past the beginning restores the start, which exists only once
            // captured.
            if (tween.captured) tween.ApplyStart();
            continue;
        }
        bool finishing = forward && shown >= e.span && !e.completed;
        // Stays set until RewindElements, so OnComplete fires at most once between rewinds.
        if (finishing) e.completed = true;
        tween.RenderAt(shown);
        if (finishing) tween.Fire(tween.onComplete, "OnComplete");
    }
}

void Sequence::RewindElements() {
    // Runs backward so that, where tweens share a property, the earliest one's start is applied
    // last.
    for (size_t k = elements.size(); k-- > 0;) {
        Element& e = elements[k];
        e.shown = -1;
        e.completed = false;
        Tween& tween = *e.tween;
        if (tween.captured && !tween.done && tween.Alive()) tween.ApplyStart();
    }
}

}  // namespace engine
