#pragma once
// A playing tween: a TweenTiming plus the lifetime binding, id and callbacks that playing it needs. What it
// writes is up to the subclass (ValueTween, PathTween, Sequence). A tween is owned by the TweenSystem, or by
// the Sequence it was added to; hold a Ref<Tween> to reach it in later frames, it goes null once the tween
// has ended and been swept.
//
// Callbacks run from the tween step of the frame, guarded by the engine: they may create, kill, complete or
// restart tweens and destroy objects. A tween whose target object is destroyed stops silently and never
// calls back.
#include <functional>
#include <string_view>
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenId.h"
#include "engine/tween/TweenTiming.h"

namespace engine {

class TweenSystem;
class Sequence;

/// What a tween writes to: the object whose life bounds it, and the key that selection by target matches.
struct TweenTarget {
    Ref<GameObject> owner;     ///< null for a tween bound to nothing
    Ref<Component> component;  ///< when set, the tween also stops once this component is gone
    const void* key = nullptr; ///< the Transform, component or other thing written to
};

class Tween : public Object {
public:
    Tween(TweenSystem& system, TweenTarget target, float duration);
    ~Tween() override;

    // Control. Tweens inside a sequence are played by it and are not controlled one by one.
    /// Jumps to the end (of the current pass, for an endless tween) and fires the completion callback.
    void Complete();
    /// Stops; with `complete`, jumps to the end and fires the completion callback first.
    void Kill(bool complete = false);
    /// Back to the start values and playing again from the beginning, delay included.
    void Restart();
    /// Back to the start values, and paused there until restarted.
    void Rewind();
    /// Neither ended, killed nor rewound (a tween still in its delay is playing).
    bool IsPlaying() const { return !done && !paused; }

    const TweenId& id() const { return tweenId; }
    const TweenTiming& timing() const { return time; }
    const TweenTarget& target() const { return bound; }

protected:
    /// Reads the start values from the target; called once, when the tween first moves.
    virtual void Capture() = 0;
    /// Writes the values of `phase`.
    virtual void Apply(const TweenPhase& phase) = 0;
    /// Puts the start values back (only called once Capture has run).
    virtual void ApplyStart();
    /// Whether the target still lives; a tween bound to nothing always does.
    virtual bool Alive() const;

    TweenTiming time;
    TweenId tweenId;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    bool captured = false;  ///< start values are known (From sets them at once)

    TweenSystem& system() const { return *players; }
    void Fire(const std::function<void()>& callback, std::string_view name);

private:
    friend class TweenSystem;
    friend class Sequence;

    /// One frame of playing, for a tween the system owns.
    void Advance(double seconds);
    /// Shows the tween as it is `at` seconds into its own timeline.
    void RenderAt(double at) { Render(time.At(at)); }
    void Render(const TweenPhase& phase);

    TweenSystem* players;  // the system that plays this tween or its sequence
    TweenTarget bound;
    double elapsed = 0;
    bool done = false;    // ended, completed or killed: swept after the step
    bool paused = false;
};

/// The options every kind of tween shares, returning the tween itself so that they chain.
/// Set them in the frame that makes the tween, before it first moves.
template <class Self>
class TweenOptions : public Tween {
public:
    using Tween::Tween;
    Self& SetDelay(float seconds) { time.delay = seconds; return self(); }
    Self& SetEase(Ease ease) { time.ease = ease; return self(); }
    /// `count` passes in all (1 plays once), or kEndless.
    Self& SetLoops(int count, LoopType type = LoopType::Restart) {
        time.loops = count == kEndless ? kEndless : (count < 1 ? 1 : count);
        time.loopType = type;
        return self();
    }
    Self& SetId(TweenId id) { tweenId = std::move(id); return self(); }
    /// After every change of value.
    Self& OnUpdate(std::function<void()> callback) { onUpdate = std::move(callback); return self(); }
    /// Once, when the last pass ends or the tween is completed; never for a killed one.
    Self& OnComplete(std::function<void()> callback) { onComplete = std::move(callback); return self(); }

private:
    Self& self() { return static_cast<Self&>(*this); }
};

}  // namespace engine
