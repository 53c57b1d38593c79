#pragma once
// Plays an InputScript into the input layer. Raw events go out as written; a cell swipe becomes a pointer
// press, moves and release when it is due, at the screen point where the main camera shows that cell
// then (the camera may have moved since start-up).
#include "apps/pourball/InputScript.h"
#include "engine/core/World.h"
#include "engine/input/InputSource.h"
#include "engine/input/ScriptedInput.h"

namespace pourball {

class ScriptPlayer : public engine::InputSource {
public:
    ScriptPlayer(engine::World& world, InputScript script);

    void Poll(double realSeconds, std::vector<engine::InputEvent>& out) override;

private:
    void Begin(const ScriptStep& step, const CellSwipe& swipe);

    engine::World& owner;
    InputScript steps;
    size_t next = 0;                // steps sorted by time; the first not yet due
    engine::ScriptedInput gestures;  // raw events and swipes already resolved to screen points
};

}  // namespace pourball
