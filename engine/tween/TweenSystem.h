#pragma once
// Plays tweens: makes them, advances them by scaled time in the tween step of the frame, and finds them
// again by id or by target. A tween first moves in the tween step of the frame it was made in; one made by
// a tween callback, in the next frame's.
//
//   auto& tweens = TweenSystem::In(world());
//   tweens.Scale(bottle.transform(), Vec3{8.5f, 13.75f, 8.5f}, 0.6f).From(Vec3{}).SetEase(Ease::OutBounce)
//         .OnComplete([] { /* ... */ });
//
// The returned reference is valid until the end of the current call; keep a Ref<Tween> (or Ref<Sequence>)
// to reach the tween in later frames.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/IntegerText.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/ShakeCurve.h"
#include "engine/tween/ValueTween.h"

namespace engine {

enum class Axis : uint8_t { X, Y, Z };

/// How a rotation reaches its end angles: the short way round, or exactly as given, so that an end of
/// 360 degrees more than the start makes a full turn.
enum class RotateMode : uint8_t { Fast, FullTurns };

class TweenSystem final : public System {
public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;

    /// The world's tween system, added on first use.
    static TweenSystem& In(World& world);

    World& world() const { return *home; }
    void OnTweens(World& world) override;
    /// Moves every playing tween on by `seconds`; the frame step passes its scaled delta time.
    void Advance(float seconds);

    // Transforms. Positions, scales and rotations as Transform has them: world or local.
    ValueTween<Vec3>& Move(Transform& t, Vec3 to, float duration);
    ValueTween<float>& Move(Transform& t, Axis axis, float to, float duration);
    ValueTween<Vec3>& LocalMove(Transform& t, Vec3 to, float duration);
    ValueTween<float>& LocalMove(Transform& t, Axis axis, float to, float duration);
    /// Local scale.
    ValueTween<Vec3>& Scale(Transform& t, Vec3 to, float duration);
    /// Local scale to (s, s, s).
    ValueTween<Vec3>& Scale(Transform& t, float to, float duration);
    ValueTween<float>& Scale(Transform& t, Axis axis, float to, float duration);
    /// Euler angles in degrees; the tween's values are Euler angles too (From, SetRelative).
    ValueTween<Vec3>& Rotate(Transform& t, Vec3 to, float duration, RotateMode mode = RotateMode::Fast);
    ValueTween<Vec3>& LocalRotate(Transform& t, Vec3 to, float duration, RotateMode mode = RotateMode::Fast);
    /// Shakes the local position about where it starts, and returns there. Linear time unless eased.
    ValueTween<Vec3>& ShakePosition(Transform& t, float duration, const ShakeOptions& options = {});
    /// Shakes the local Euler angles (degrees) about where they start, and returns there.
    ValueTween<Vec3>& ShakeRotation(Transform& t, float duration, const ShakeOptions& options = {});
    /// Along a smooth path from the local position through local `points`.
    PathTween& LocalPath(Transform& t, std::vector<Vec3> points, float duration, const PathOptions& options = {});

    /// The alpha of a graphic's colour alone. G is a Component with `Rgba color() const` and
    /// `void SetColor(Rgba)`.
    template <class G> ValueTween<float>& Fade(G& graphic, float alpha, float duration) {
        return Make<float>(
            ComponentTarget(graphic), [g = &graphic] { return g->color().a; },
            [g = &graphic](const float& a) {
                Rgba c = g->color();
                c.a = a;
                g->SetColor(c);
            },
            alpha, duration);
    }

    /// A named float property of a material, which lives as long as `owner`. M has
    /// `float GetFloat(std::string_view) const` and `void SetFloat(std::string_view, float)`.
    template <class M>
    ValueTween<float>& MaterialFloat(GameObject& owner, M& material, std::string property, float to, float duration) {
        auto name = std::make_shared<const std::string>(std::move(property));
        return Make<float>(
            TweenTarget{Ref(owner), {}, &material}, [m = &material, name] { return m->GetFloat(*name); },
            [m = &material, name](const float& v) { m->SetFloat(*name, v); }, to, duration);
    }

    /// Counts from `from` to `to`, writing each whole number as text. T is a Component with
    /// `void SetText(std::string)`. An empty `groupSeparator` writes plain digits ("12345").
    template <class T>
    ValueTween<int>& Counter(T& text, int from, int to, float duration, std::string groupSeparator = {}) {
        return Make<int>(
            ComponentTarget(text), [from] { return from; },
            [t = &text, sep = std::move(groupSeparator)](const int& v) { t->SetText(IntegerText(v, sep)); }, to,
            duration);
    }

    /// Any value through a getter and a setter, bound to `owner` (null: bound to nothing).
    template <class T>
    ValueTween<T>& Value(Ref<GameObject> owner, std::function<T()> getter, std::function<void(const T&)> setter, T to,
                         float duration) {
        GameObject* o = owner.Get();
        return Make<T>(TweenTarget{owner, {}, o}, std::move(getter), std::move(setter), std::move(to), duration);
    }

    /// An empty sequence; add tweens to it in the same call.
    Sequence& NewSequence();

    // Selection, for control by id or by target. Only tweens the system plays are found, not those
    // inside sequences; the pointers are valid until the end of the current call.
    std::vector<Tween*> WithId(const TweenId& id) const;
    /// Every tween bound to the object, whatever it writes.
    std::vector<Tween*> Of(const GameObject& object) const;
    /// The tweens that write to this transform.
    std::vector<Tween*> Of(const Transform& transform) const;
    /// The tweens that write to this component.
    std::vector<Tween*> Of(const Component& component) const;
    /// Tweens not yet ended, killed or swept.
    size_t playingCount() const;

private:
    friend class Sequence;

    template <class T, class... Args> T& Add(Args&&... args) {
        auto tween = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& ref = *tween;
        pending.push_back(std::move(tween));
        return ref;
    }
    template <class T>
    ValueTween<T>& Make(TweenTarget target, typename ValueTween<T>::Getter get, typename ValueTween<T>::Setter set,
                        T to, float duration, typename ValueTween<T>::Shape shape = {}) {
        return Add<ValueTween<T>>(std::move(target), std::move(get), std::move(set), std::move(to), duration,
                                  std::move(shape));
    }
    static TweenTarget TransformTarget(Transform& t) { return {Ref(t.gameObject()), {}, &t}; }
    template <class C> static TweenTarget ComponentTarget(C& c) {
        Component& base = c;
        return {Ref(base.gameObject()), Ref<Component>(base), &base};
    }
    ValueTween<Vec3>& Shake(Transform& t, float duration, const ShakeOptions& options, bool rotation);
    template <class Match> std::vector<Tween*> Select(Match match) const;
    /// Takes a tween made this frame out of the system, for a sequence.
    std::unique_ptr<Tween> Adopt(Tween& tween);

    World* home;
    std::vector<std::unique_ptr<Tween>> active;   // advanced each step; null where a sequence adopted one
    std::vector<std::unique_ptr<Tween>> pending;  // made since the last step
};

}  // namespace engine
