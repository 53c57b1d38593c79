#pragma once
// A tween of one value read and written through a getter and a setter: the form behind every ready-made
// tween of TweenSystem, and the one to use for anything else that has a value to animate.
#include <functional>
#include <utility>
#include "engine/tween/Blend.h"
#include "engine/tween/Tween.h"

namespace engine {

template <class T>
class ValueTween final : public TweenOptions<ValueTween<T>> {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    /// The value at `eased` progress from `start` to `end`; plain blending when empty.
    using Shape = std::function<T(const T& start, const T& end, float eased)>;

    ValueTween(TweenSystem& system, TweenTarget target, Getter getter, Setter setter, T to, float duration,
               Shape shapeOf = {})
        : TweenOptions<ValueTween<T>>(system, std::move(target), duration),
          get(std::move(getter)), set(std::move(setter)), shape(std::move(shapeOf)), end(std::move(to)) {}

    /// A from-tween: jumps to the end value now and runs back to the value the target has now.
    ValueTween& From() {
        T current = get();
        return From(std::exchange(end, std::move(current)));
    }
    /// Jumps to `value` now and runs from there to the end value.
    ValueTween& From(T value) {
        start = std::move(value);
        this->captured = true;
        Write(start);
        return *this;
    }
    /// The end value is taken as an offset from the start value (not with From).
    ValueTween& SetRelative() {
        relative = true;
        return *this;
    }
    /// Whole numbers only (for float and vector values).
    ValueTween& SetSnapping(bool on) {
        snapping = on;
        return *this;
    }

    const T& startValue() const { return start; }
    const T& endValue() const { return end; }

private:
    void Capture() override {
        start = get();
        if (relative) end = Offset(start, end);
    }
    void Apply(const TweenPhase& phase) override {
        Write(shape ? shape(start, end, phase.eased) : Mix(start, end, phase.eased));
    }
    void Write(const T& value) {
        if constexpr (requires { Snap(value); }) {
            if (snapping) {
                set(Snap(value));
                return;
            }
        }
        set(value);
    }

    Getter get;
    Setter set;
    Shape shape;
    T start{};
    T end;
    bool relative = false;
    bool snapping = false;
};

}  // namespace engine
