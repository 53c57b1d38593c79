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

// By index, and reading the size anew each time: a hook may add a system (TweenSystem::In and the like),
// which may move the list; a system added during a walk is appended, so it joins that walk.
template <class Hook> void World::EachSystem(Hook hook) {
    for (size_t i = 0; i < systems.size(); ++i) (systems[i].get()->*hook)(*this);
}

void World::Frame(float realSeconds) {
    clock.BeginFrame(realSeconds);

    EachSystem(&System::OnInput);

    fixedAccumulator += clock.deltaTime();
    const double step = Time::kFixedDeltaTime;
    int steps = 0;
    while (fixedAccumulator + kStepTolerance >= step && steps < Time::kMaxFixedStepsPerFrame) {
        clock.SetFixedStepContext(true);
        ownScene->RunFixedUpdates();
        EachSystem(&System::OnFixedStep);
        clock.SetFixedStepContext(false);
        fixedAccumulator -= step;
        ++steps;
    }
    // After a long stall, drop the time we could not catch up on rather than spiralling.
    if (fixedAccumulator >= step) fixedAccumulator = std::fmod(fixedAccumulator, step);

    ownScene->RunStartsAndUpdates();
    EachSystem(&System::OnRoutines);
    EachSystem(&System::OnTweens);
    ownScene->RunDelayedDestroys();
    ownScene->FlushDestroyed();
    EachSystem(&System::OnRender);
}

void World::ReportException(const GameObject* context, std::string_view callback, std::string_view what) {
    if (context)
        ownLog.Error("engine", fmt::format("{}: {}: {}", context->name(), callback, what));
    else
        ownLog.Error("engine", fmt::format("{}: {}", callback, what));
}

}  // namespace engine
