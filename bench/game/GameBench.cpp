// The game's own budgets: one fixed step of a five-ball board (game logic and physics) and building the
// board of the busiest level, through a real GameHost on a temporary data folder.
#include <memory>
#include <benchmark/benchmark.h>
#include "engine/core/Scene.h"
#include "game/core/GameHost.h"
#include "game/core/GamePlayManager.h"
#include "game/core/Level.h"
#include "game/core/PlayerPreferences.h"
#include "game/core/RootManager.h"
#include "tests/support/SourceContent.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kBusiestSlot = 5;  // five balls and the most scenery

/// A run on the busiest board, its first frame done.
class BusiestBoard {
public:
    BusiestBoard() {
        {
            game::GameHost earlier(Config());
            earlier.store().SetInt(game::PlayerPreferences::LEVEL, kBusiestSlot);
        }
        host = std::make_unique<game::GameHost>(Config());
        host->world().log().SetEcho(false);
        host->LoadScene();
        host->Frame();
    }
    game::GameHost& operator*() { return *host; }
    game::GamePlayManager& gameplay() { return *game::RootManager::Of(host->world()).gameplayManager(); }

private:
    game::GameConfig Config() const {
        game::GameConfig config;
        config.dataDir = data.path();
        config.contentDir = testing_support::SourceContentDir();
        return config;
    }
    testing_support::TempDir data;
    std::unique_ptr<game::GameHost> host;
};

// What the frame loop does for one fixed step: every FixedUpdate, then the systems' step (physics and
// its contact events). The balls are in play and at rest, so every step does the same work.
void BM_FixedStepFiveBalls(benchmark::State& state) {
    BusiestBoard board;
    board.gameplay().state = game::SceneState::InGame;
    engine::World& world = (*board).world();
    for (auto _ : state) {
        world.time().SetFixedStepContext(true);
        world.scene().RunFixedUpdates();
        for (const auto& system : world.AllSystems()) system->OnFixedStep(world);
        world.time().SetFixedStepContext(false);
    }
    state.counters["balls"] = board.gameplay().activePlayer;
}
BENCHMARK(BM_FixedStepFiveBalls)->Unit(benchmark::kMicrosecond);

void BM_SetupGameBusiestLevel(benchmark::State& state) {
    BusiestBoard board;
    game::GamePlayManager& gm = board.gameplay();
    const game::LevelGrid& grid = *game::Level::levels[kBusiestSlot - 1];
    for (auto _ : state) {
        state.PauseTiming();
        gm.EndSession();
        (*board).Frame();
        state.ResumeTiming();
        gm.SetupGame(kBusiestSlot, grid);
    }
    state.counters["objects"] = static_cast<double>((*board).world().scene().objectCount());
}
BENCHMARK(BM_SetupGameBusiestLevel)->Unit(benchmark::kMillisecond);

}  // namespace
