#include "apps/pourball/ScriptPlayer.h"

#include <algorithm>
#include <fmt/format.h>
#include "engine/render/Camera.h"
#include "game/pieces/SwipeDelta.h"

namespace pourball {

namespace {

// Frame start times are summed from float steps, so they may land a hair before the time they stand for.
constexpr double kDueTolerance = 1e-6;

}  // namespace

ScriptPlayer::ScriptPlayer(engine::World& world, InputScript script) : owner(world), steps(std::move(script)) {
    std::stable_sort(steps.steps.begin(), steps.steps.end(),
                     [](const ScriptStep& a, const ScriptStep& b) { return a.at < b.at; });
}

void ScriptPlayer::Poll(double realSeconds, std::vector<engine::InputEvent>& out) {
    for (; next < steps.steps.size() && steps.steps[next].at <= realSeconds + kDueTolerance; ++next) {
        const ScriptStep& step = steps.steps[next];
        if (const auto* swipe = std::get_if<CellSwipe>(&step.action)) {
            Begin(step, *swipe);
        } else {
            const auto& event = std::get<engine::InputEvent>(step.action);
            gestures.At(step.at, event);
            // A key in a script is a press: down now, up in a later frame.
            if (event.type == engine::InputEvent::Type::KeyDown)
                gestures.At(step.at, engine::InputEvent::KeyPress(engine::InputEvent::Type::KeyUp, event.key));
        }
    }
    gestures.Poll(realSeconds, out);
}

void ScriptPlayer::Begin(const ScriptStep& step, const CellSwipe& swipe) {
    const engine::Camera* camera = engine::Camera::main(owner.scene());
    if (!camera) {
        owner.log().Warning("script", fmt::format("line {}: no main camera, so the swipe is skipped", step.line));
        return;
    }
    const engine::Vec2 from = game::CellScreenPoint(*camera, float(swipe.i), float(swipe.j));
    gestures.Swipe(step.at, from, from + game::SwipeDelta(swipe.direction, swipe.pixels), swipe.seconds);
}

}  // namespace pourball
