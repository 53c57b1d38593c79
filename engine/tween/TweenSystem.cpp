/*
 * Builds tweens as getter and setter pairs over a transform and plays them once per step. Each new
 * tween enters `pending`, moves to `active` at the next Advance, and is destroyed by the sweep
 * after it is flagged done. Adopt takes a tween out of either list and hands its ownership to a
 * sequence. The selection methods share Select, which reads both lists and changes neither.
 */
#include "engine/tween/TweenSystem.h"
#include <algorithm>
#include <cassert>

namespace engine {
namespace {

float& AxisOf(Vec3& v, Axis axis) { return axis == Axis::X ? v.x : (axis == Axis::Y ? v.y : v.z); }
// Takes the vector by value, so it also accepts the temporary a Transform getter may return, which
// AxisOf's reference could not bind to.
float AxisValue(Vec3 v, Axis axis) { return AxisOf(v, axis); }

}  // namespace

TweenSystem::TweenSystem(World& world) : home(&world) {}
TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::In(World& world) {
    if (auto* system = world.GetSystem<TweenSystem>()) return *system;
    return world.AddSystem(std::make_unique<TweenSystem>(world));
}

void TweenSystem::OnTweens(World& w) { Advance(w.time().deltaTime()); }

// Tweens made since the last step join first. Those made by callbacks during the step wait in `pending`
// for the next one, so `active` keeps its size while it is walked; ended ones are swept after the walk.
void TweenSystem::Advance(float seconds) {
    for (auto& t : pending) active.push_back(std::move(t));
    pending.clear();
    // A slot can turn null during the walk when a callback adds its tween to a sequence, hence the
    // test on each one.
    for (size_t i = 0; i < active.size(); ++i)
        if (active[i]) active[i]->Advance(seconds);
    // The flag is read only now, after every callback of the step, so a tween restarted by one of
    // them stays.
    std::erase_if(active, [](const std::unique_ptr<Tween>& t) { return !t || t->done; });
}

ValueTween<Vec3>& TweenSystem::Move(Transform& t, Vec3 to, float duration) {
    // The lambdas hold the transform by address. Tween checks that the bound object is alive
    // before it advances, completes or restarts, so they are not called from there once the object
    // is destroyed.
    return Make<Vec3>(
        TransformTarget(t), [&t] { return t.position(); }, [&t](const Vec3& v) { t.SetPosition(v); }, to,
        duration);
}

ValueTween<float>& TweenSystem::Move(Transform& t, Axis axis, float to, float duration) {
    return Make<float>(
        TransformTarget(t), [&t, axis] { return AxisValue(t.position(), axis); },
        [&t, axis](const float& v) {
            // The whole position is read again on each write and one axis replaced, so tweens on
            // other axes of the same transform can run alongside without undoing each other.
            Vec3 p = t.position();
            AxisOf(p, axis) = v;
            t.SetPosition(p);
        },
        to, duration);
}

ValueTween<Vec3>& TweenSystem::LocalMove(Transform& t, Vec3 to, float duration) {
    return Make<Vec3>(
        TransformTarget(t), [&t] { return t.localPosition(); }, [&t](const Vec3& v) { t.SetLocalPosition(v); },
        to, duration);
}

ValueTween<float>& TweenSystem::LocalMove(Transform& t, Axis axis, float to, float duration) {
    return Make<float>(
        TransformTarget(t), [&t, axis] { return AxisValue(t.localPosition(), axis); },
        [&t, axis](const float& v) {
            // Read afresh here as well, so the other two local axes keep whatever was written to
            // them since the last step.
            Vec3 p = t.localPosition();
            AxisOf(p, axis) = v;
            t.SetLocalPosition(p);
        },
        to, duration);
}

ValueTween<Vec3>& TweenSystem::Scale(Transform& t, Vec3 to, float duration) {
    return Make<Vec3>(
        TransformTarget(t), [&t] { return t.localScale(); }, [&t](const Vec3& v) { t.SetLocalScale(v); }, to,
        duration);
}

ValueTween<Vec3>& TweenSystem::Scale(Transform& t, float to, float duration) {
    return Scale(t, Vec3{to, to, to}, duration);
}

ValueTween<float>& TweenSystem::Scale(Transform& t, Axis axis, float to, float duration) {
    return Make<float>(
        TransformTarget(t), [&t, axis] { return AxisValue(t.localScale(), axis); },
        [&t, axis](const float& v) {
            Vec3 s = t.localScale();
            AxisOf(s, axis) = v;
            t.SetLocalScale(s);
        },
        to, duration);
}

namespace {
ValueTween<Vec3>::Shape RotationShape(RotateMode mode) {
    // An empty shape leaves ValueTween to blend the angles as plain numbers. From 350 to 10 that
    // turns back through 340 degrees, where the shortest way is 20 forward; from 0 to 360 it makes
    // the full turn.
    if (mode == RotateMode::FullTurns) return {};
    return [](const Vec3& a, const Vec3& b, float t) { return MixAnglesShortest(a, b, t); };
}
}  // namespace

ValueTween<Vec3>& TweenSystem::Rotate(Transform& t, Vec3 to, float duration, RotateMode mode) {
    return Make<Vec3>(
        TransformTarget(t), [&t] { return t.eulerAngles(); }, [&t](const Vec3& v) { t.SetEulerAngles(v); }, to,
        duration, RotationShape(mode));
}

ValueTween<Vec3>& TweenSystem::LocalRotate(Transform& t, Vec3 to, float duration, RotateMode mode) {
    return Make<Vec3>(
        TransformTarget(t), [&t] { return t.localEulerAngles(); },
        [&t](const Vec3& v) { t.SetLocalEulerAngles(v); }, to, duration, RotationShape(mode));
}

ValueTween<Vec3>& TweenSystem::Shake(Transform& t, float duration, const ShakeOptions& options, bool rotation) {
    // The waypoints are drawn when the tween is made, so every loop and restart repeats the same
    // shake. Sharing the curve lets copies of the shape function use one list.
    auto curve = std::make_shared<const ShakeCurve>(duration, options, home->random());
    // The end value is ignored, which is why both calls below pass a zero vector; the offsets are
    // added to the start value captured when the tween first moves.
    auto shape = [curve](const Vec3& start, const Vec3&, float progress) { return start + curve->At(progress); };
    ValueTween<Vec3>& tween =
        rotation ? Make<Vec3>(
                       TransformTarget(t), [&t] { return t.localEulerAngles(); },
                       [&t](const Vec3& v) { t.SetLocalEulerAngles(v); }, Vec3{}, duration, shape)
                 : Make<Vec3>(
                       TransformTarget(t), [&t] { return t.localPosition(); },
                       [&t](const Vec3& v) { t.SetLocalPosition(v); }, Vec3{}, duration, shape);
    // Linear ease keeps the waypoints evenly spaced in time. Snapping is dropped for rotations,
    // whose offsets are degrees.
    return tween.SetEase(Ease::Linear).SetSnapping(options.snapping && !rotation);
}

ValueTween<Vec3>& TweenSystem::ShakePosition(Transform& t, float duration, const ShakeOptions& options) {
    return Shake(t, duration, options, false);
}

ValueTween<Vec3>& TweenSystem::ShakeRotation(Transform& t, float duration, const ShakeOptions& options) {
    return Shake(t, duration, options, true);
}

PathTween& TweenSystem::LocalPath(Transform& t, std::vector<Vec3> points, float duration, const PathOptions& options) {
    return Add<PathTween>(t, std::move(points), duration, options);
}

Sequence& TweenSystem::NewSequence() { return Add<Sequence>(); }

// The tween must be in one of the two lists; one that already belongs to a sequence is in neither
// and trips the assert. Both searches run from the back, where the newest tweens are.
std::unique_ptr<Tween> TweenSystem::Adopt(Tween& tween) {
    auto same = [&](const std::unique_ptr<Tween>& t) { return t.get() == &tween; };
    if (auto it = std::find_if(pending.rbegin(), pending.rend(), same); it != pending.rend()) {
        std::unique_ptr<Tween> owned = std::move(*it);
        // Converts the reverse iterator to a forward one on the same element: for the last of
        // three, std::next(it).base() points at index 2.
        pending.erase(std::next(it).base());
        return owned;
    }
    auto it = std::find_if(active.rbegin(), active.rend(), same);
    assert(it != active.rend() && "a tween can be added to one sequence only");
    return std::move(*it);  // leaves a null slot, swept after the step
}

// Results come from `active` first, then `pending`. Null slots and done tweens are skipped, but
// paused ones are included, so a rewound tween can be found and restarted.
template <class Match> std::vector<Tween*> TweenSystem::Select(Match match) const {
    std::vector<Tween*> out;
    for (const auto* list : {&active, &pending})
        for (const auto& t : *list)
            if (t && !t->done && match(*t)) out.push_back(t.get());
    return out;
}

std::vector<Tween*> TweenSystem::WithId(const TweenId& id) const {
    // Two empty ids compare equal, so without the first test an empty id would select every tween
    // that was never given one.
    return Select([&](const Tween& t) { return !id.empty() && t.id() == id; });
}

std::vector<Tween*> TweenSystem::Of(const GameObject& object) const {
    // Compares the bound owner rather than the key, so tweens of its transform, components and
    // materials all match.
    return Select([&](const Tween& t) { return t.target().owner.Get() == &object; });
}

std::vector<Tween*> TweenSystem::Of(const Transform& transform) const {
    return Select([&](const Tween& t) { return t.target().key == &transform; });
}

std::vector<Tween*> TweenSystem::Of(const Component& component) const {
    // ComponentTarget stores the address of the Component base as the key, so the same address is
    // compared here whatever the derived type.
    return Select([&](const Tween& t) { return t.target().key == &component; });
}

size_t TweenSystem::playingCount() const {
    // Paused tweens count too, since Select leaves out only the done ones.
    return Select([](const Tween&) { return true; }).size();
}

}  // namespace engine
