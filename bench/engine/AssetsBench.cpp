// Template costs that board building pays: reading a level template with 49 nested blocks, and making an
// instance of it (objects, components, fields, references, Awake) and tearing it down again.
#include <benchmark/benchmark.h>
#include <string>
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "tests/engine/assets/TempContent.h"
#include "tests/engine/assets/TestComponents.h"

namespace {

struct BoardContent {
    engine::test::TempContent content;
    engine::ComponentRegistry registry;

    BoardContent() {
        engine::test::RegisterTestTypes(registry);
        content.Write("Prefabs/Block.json", R"({ "name": "Block", "tag": "Platform",
            "components": [ { "type": "Probe", "speed": 2, "heading": "Up", "colour": "#52eb80", "target": "Top" },
                            { "type": "Recorder", "order": 1 } ],
            "children": [ { "name": "Top", "transform": { "position": [0, 0.5, 0] } } ] })");
        // Each entry after the first puts its comma in front, since i + j is 0 only for the first
        // block, so the array has no stray comma. Doubled braces are fmt's escape for literal
        // ones. For i = 0 and j = 1 this appends a comma, then a block named Block0_1 at [0, 0,
        // 1].
        std::string level = R"({ "name": "Level1", "children": [)";
        for (int i = 0; i < 7; ++i)
            for (int j = 0; j < 7; ++j)
                level += fmt::format(R"({}{{ "template": "Prefabs/Block", "name": "Block{}_{}",
                                       "transform": {{ "position": [{}, 0, {}] }} }})",
                                     i + j ? "," : "", i, j, i, j);
        content.Write("Prefabs/Levels/Level1.json", level + "] }");
    }
    // Builds a separate store over the same folder on each call, so a caller can begin with one
    // that has loaded nothing yet.
    engine::ResourceStore Store() const {
        engine::ResourceStore store(content.root());
        engine::Template::RegisterKind(store, registry);
        return store;
    }
};

void BM_TemplateLoadBoard(benchmark::State& state) {
    BoardContent board;
    for (auto _ : state) {
        // Made inside the loop so that every iteration loads through a new store; the figure
        // therefore includes building the store and registering the template kind.
        engine::ResourceStore store = board.Store();
        benchmark::DoNotOptimize(store.Load<engine::Template>("Prefabs/Levels/Level1"));
    }
}
BENCHMARK(BM_TemplateLoadBoard)->Unit(benchmark::kMicrosecond);

void BM_InstantiateBoard(benchmark::State& state) {
    BoardContent board;
    engine::ResourceStore store = board.Store();
    // Loaded once, ahead of the loop, which keeps reading and parsing out of the instantiation
    // figure.
    auto level = store.Load<engine::Template>("Prefabs/Levels/Level1");
    engine::World world;
    world.log().SetEcho(false);
    for (auto _ : state) {
        engine::GameObject& root = engine::Instantiate(world, *level);
        // Tearing down within the loop is part of the measured cost, and keeps boards from piling
        // up in the world between iterations.
        world.scene().Destroy(root);
        world.scene().FlushDestroyed();
    }
    state.counters["objects"] = static_cast<double>(level->objects().size());
}
BENCHMARK(BM_InstantiateBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
