#include "engine/input/ScriptedInput.h"

#include <algorithm>

namespace engine {
namespace {

// A frame's start time summed from float steps may land a hair before the moment it stands for.
constexpr double kDueTolerance = 1e-6;
// Moves reported along a gesture, so that touches pass through the moved phase.
constexpr int kMoveSteps = 4;

}  // namespace

ScriptedInput& ScriptedInput::At(double seconds, const InputEvent& event) {
    const auto pos = std::upper_bound(events.begin(), events.end(), seconds,
                                      [](double t, const Timed& e) { return t < e.at; });
    events.insert(pos, {seconds, event});
    return *this;
}

namespace {

// Down at `from`, a few moves, up at `to`; `make` builds each event from its type and position.
template <class Make>
ScriptedInput& Gesture(ScriptedInput& script, double seconds, Vec2 from, Vec2 to, double duration, Make make) {
    using Type = InputEvent::Type;
    script.At(seconds, make(Type::PointerDown, from));
    for (int i = 1; i < kMoveSteps && duration > 0; ++i) {
        const float f = float(i) / kMoveSteps;
        script.At(seconds + duration * f, make(Type::PointerMove, from + (to - from) * f));
    }
    return script.At(seconds + duration, make(Type::PointerUp, to));
}

}  // namespace

ScriptedInput& ScriptedInput::Swipe(double seconds, Vec2 from, Vec2 to, double duration) {
    return Gesture(*this, seconds, from, to, duration, InputEvent::Pointer);
}

ScriptedInput& ScriptedInput::TouchSwipe(double seconds, int finger, Vec2 from, Vec2 to, double duration) {
    using Type = InputEvent::Type;
    return Gesture(*this, seconds, from, to, duration, [finger](Type pointerType, Vec2 at) {
        const Type type = pointerType == Type::PointerDown ? Type::TouchDown
                          : pointerType == Type::PointerUp ? Type::TouchUp
                                                           : Type::TouchMove;
        return InputEvent::Touch(type, finger, at);
    });
}

ScriptedInput& ScriptedInput::Press(double seconds, Key key) {
    At(seconds, InputEvent::KeyPress(InputEvent::Type::KeyDown, key));
    return At(seconds, InputEvent::KeyPress(InputEvent::Type::KeyUp, key));
}

void ScriptedInput::Poll(double realSeconds, std::vector<InputEvent>& out) {
    auto due = events.begin();
    for (; due != events.end() && due->at <= realSeconds + kDueTolerance; ++due) out.push_back(due->event);
    // A long scripted session (the bot's) adds events level after level: keep only those still to come.
    events.erase(events.begin(), due);
}

}  // namespace engine
