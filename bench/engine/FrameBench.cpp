// Cost of the frame loop itself: one headless frame over 1,000 behaviours that do nothing.
#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/sched/Scheduler.h"

namespace engine {
namespace {

constexpr int kBehaviours = 1000;

struct IdleUpdate : Behaviour {
    void Update() override {}
};

struct IdleFixedUpdate : Behaviour {
    void FixedUpdate() override {}
};

template <class B> void RunFrames(benchmark::State& state, float frameSeconds) {
    World world;
    world.AddSystem(std::make_unique<Scheduler>(world));
    world.log().SetEcho(false);
    for (int i = 0; i < kBehaviours; ++i) world.scene().CreateObject("b").AddComponent<B>();
    world.Frame(frameSeconds);  // Start runs once, outside the measurement
    for (auto _ : state) world.Frame(frameSeconds);
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}

// 1/60 s frames: every Update runs; a FixedUpdate-free behaviour costs only the check.
void BM_FrameIdleUpdates(benchmark::State& state) { RunFrames<IdleUpdate>(state, 1.0f / 60.0f); }
// 0.02 s frames: exactly one fixed step per frame.
void BM_FrameIdleFixedUpdates(benchmark::State& state) { RunFrames<IdleFixedUpdate>(state, 0.02f); }

BENCHMARK(BM_FrameIdleUpdates);
BENCHMARK(BM_FrameIdleFixedUpdates);

}  // namespace
}  // namespace engine
