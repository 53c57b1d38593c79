#pragma once
// Input for headless runs and tests: events timed on the simulated real clock. An event is delivered
// in the first frame that starts at or after its time.
#include <vector>
#include "engine/input/InputSource.h"

namespace engine {

class ScriptedInput : public InputSource {
public:
    /// Events may be added in any order; equal times keep the order they were added in.
    ScriptedInput& At(double seconds, const InputEvent& event);
    /// Pointer down at `from`, moves, and up at `to` `duration` seconds later.
    ScriptedInput& Swipe(double seconds, Vec2 from, Vec2 to, double duration);
    /// The same gesture as a touch of one finger.
    ScriptedInput& TouchSwipe(double seconds, int finger, Vec2 from, Vec2 to, double duration);
    ScriptedInput& Tap(double seconds, Vec2 at) { return Swipe(seconds, at, at, 0); }
    ScriptedInput& Press(double seconds, Key key);

    bool finished() const { return events.empty(); }
    void Poll(double realSeconds, std::vector<InputEvent>& out) override;

private:
    struct Timed {
        double at;
        InputEvent event;
    };
    std::vector<Timed> events;  // not yet delivered, sorted by time, stable
};

}  // namespace engine
