// Per-frame cost of the UI: the layout pass every frame, and the hit test of a pointer press.
#include <benchmark/benchmark.h>
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

// A canvas with a stretched "SafeArea" and `sections` sections of `items` images each, about the size
// of the game's UI (8 sections of 16 parts).
Canvas& BuildUi(World& world, int sections, int items) {
    Screen::In(world).SetResolution(480, 853, true, 60);
    Scene& scene = world.scene();
    GameObject& root = scene.CreateObject("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    auto& area = scene.CreateObject("SafeArea", &root.transform()).AddComponent<RectTransform>();
    area.SetAnchorMin({0, 0.04f});
    area.SetAnchorMax({1, 0.96f});
    area.SetSizeDelta({0, 0});
    for (int s = 0; s < sections; ++s) {
        auto& section = scene.CreateObject("Section", &area.transform()).AddComponent<RectTransform>();
        section.SetAnchorMin({0, static_cast<float>(s) / static_cast<float>(sections)});
        section.SetAnchorMax({1, static_cast<float>(s + 1) / static_cast<float>(sections)});
        section.SetSizeDelta({0, 0});
        for (int i = 0; i < items; ++i) {
            GameObject& item = scene.CreateObject("Item", &section.transform());
            auto& r = item.AddComponent<RectTransform>();
            r.SetAnchorMin({static_cast<float>(i) / static_cast<float>(items), 0.5f});
            r.SetAnchorMax(r.anchorMin());
            r.SetSizeDelta({24, 24});
            item.AddComponent<Image>();
        }
    }
    return canvas;
}

void BM_UiLayoutPass(benchmark::State& state) {
    World world;
    BuildUi(world, static_cast<int>(state.range(0)), 16);
    UiSystem& ui = UiSystem::In(world);
    for (auto _ : state) ui.OnInput(world);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 17);
}
BENCHMARK(BM_UiLayoutPass)->Arg(8)->Arg(32);

void BM_UiRaycast(benchmark::State& state) {
    World world;
    BuildUi(world, static_cast<int>(state.range(0)), 16);
    UiSystem& ui = UiSystem::In(world);
    for (auto _ : state) benchmark::DoNotOptimize(ui.Raycast({5, 5}));  // misses every item: the worst case
}
BENCHMARK(BM_UiRaycast)->Arg(8)->Arg(32);

}  // namespace
