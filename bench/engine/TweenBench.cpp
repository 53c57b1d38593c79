// Per-frame cost of the tween step with many tweens running.
#include <benchmark/benchmark.h>
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60;

struct Graphic : Component {
    Rgba colour;
    Rgba color() const { return colour; }
    void SetColor(Rgba c) { colour = c; }
};

// Endless back-and-forth loops, so every tween keeps running for the whole measurement.
void StartTweens(World& world, int count, bool mixed) {
    TweenSystem& tweens = TweenSystem::In(world);
    for (int i = 0; i < count; ++i) {
        GameObject& g = world.scene().CreateObject("t");
        Transform& t = g.transform();
        switch (mixed ? i % 4 : 0) {
        case 0: tweens.LocalMove(t, Vec3{5, 1, 2}, 1.0f).SetLoops(kEndless, LoopType::Yoyo); break;
        case 1: tweens.Scale(t, 1.25f, 0.5f).SetEase(Ease::InOutSine).SetLoops(kEndless, LoopType::Yoyo); break;
        case 2:
            tweens.LocalRotate(t, Vec3{0, 0, -360}, 5.0f, RotateMode::FullTurns).SetEase(Ease::Linear).SetLoops(kEndless);
            break;
        default: tweens.Fade(g.AddComponent<Graphic>(), 0.5f, 0.5f).SetLoops(kEndless, LoopType::Yoyo); break;
        }
    }
    tweens.Advance(kFrame);
}

void BM_TweenStep(benchmark::State& state) {
    World world;
    StartTweens(world, static_cast<int>(state.range(0)), state.range(1) != 0);
    TweenSystem& tweens = TweenSystem::In(world);
    for (auto _ : state) tweens.Advance(kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["tweens"] = static_cast<double>(tweens.playingCount());
}
// Arguments: running tweens, and whether they mix moves, scales, full turns and fades (1) or are all moves (0).
BENCHMARK(BM_TweenStep)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
