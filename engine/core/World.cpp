#include "engine/core/World.h"

#include <cmath>

namespace engine {
namespace {

// Float frame steps summed in double land a hair below a multiple of the fixed step; count those.
constexpr double kStepTolerance = 1e-9;

}  // namespace

World::World(uint64_t seed) : rng(seed), ownScene(std::make_unique<Scene>(*this)) {
    bus.SetClock([this] { return clock.time(); }, [this] { return clock.frameCount(); });
}

World::~World() {
    // Objects first, while the systems that hold references to their components are still alive;
    // then the systems, newest first, since later ones may use earlier ones.
    ownScene.reset();
    while (!systems.empty()) systems.pop_back();
}

void World::Frame(float realSeconds) {
    clock.BeginFrame(realSeconds);

    for (const auto& s : systems) s->OnInput(*this);

    fixedAccumulator += clock.deltaTime();
    const double step = Time::kFixedDeltaTime;
    int steps = 0;
    while (fixedAccumulator + kStepTolerance >= step && steps < Time::kMaxFixedStepsPerFrame) {
        clock.SetFixedStepContext(true);
        ownScene->RunFixedUpdates();
        for (const auto& s : systems) s->OnFixedStep(*this);
        clock.SetFixedStepContext(false);
        fixedAccumulator -= step;
        ++steps;
    }
    // After a long stall, drop the time we could not catch up on rather than spiralling.
    if (fixedAccumulator >= step) fixedAccumulator = std::fmod(fixedAccumulator, step);

    ownScene->RunStartsAndUpdates();
    for (const auto& s : systems) s->OnRoutines(*this);
    for (const auto& s : systems) s->OnTweens(*this);
    ownScene->RunDelayedDestroys();
    ownScene->FlushDestroyed();
    for (const auto& s : systems) s->OnRender(*this);
}

void World::ReportException(const GameObject* context, std::string_view callback, std::string_view what) {
    if (context)
        ownLog.Error("engine", fmt::format("{}: {}: {}", context->name(), callback, what));
    else
        ownLog.Error("engine", fmt::format("{}: {}", callback, what));
}

}  // namespace engine
