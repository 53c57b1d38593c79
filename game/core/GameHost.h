#pragma once
// One run of the game: the engine world with its services, the progress database, the resource store
// and the component registry, and the game scene loaded into the world. The pourball app and the
// whole-game tests both start the game through this.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>
#include <string_view>
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ResourceStore.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/store/Database.h"
#include "engine/store/Store.h"
#include "game/core/PuzzleSession.h"

namespace game {

struct GameConfig {
    uint64_t seed = 1;
    std::filesystem::path dataDir;     ///< folder of the progress database, already resolved
    /// 0: play from the progress in `dataDir`. Else open this level's board, on an empty store kept in
    /// memory: the stored progress and settings are neither read nor written.
    int level = 0;
    std::filesystem::path contentDir;  ///< the resource folder
    /// Folders laid out as the resource folder, read before it, the last first (a designer's templates).
    std::vector<std::filesystem::path> contentOverlays;
    std::unique_ptr<engine::AudioBackend> audio;  ///< where sound goes; silent when empty
    /// Hears every trace event of the run from the first, the store's start-up log lines included.
    engine::TraceBus::Listener traceSink;
    /// Plays this puzzle instead of the ladder.
    std::optional<PuzzleRequest> puzzle;
};

class GameHost {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    static constexpr std::string_view kGameScene = "Scenes/Game";

    explicit GameHost(GameConfig config);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    engine::World& world() { return *ownWorld; }
    engine::ResourceStore& resources() { return *resourceStore; }
    engine::Store& store() { return *keyValues; }
    engine::Database& database() { return *db; }
    const engine::ComponentRegistry& registry() const { return components; }

    /// Loads the game scene (creation hooks of every object, then their life starts before the first frame).
    void LoadScene(std::string_view path = kGameScene);
    void Frame(float realSeconds = kFrameSeconds);

private:
    std::unique_ptr<engine::World> ownWorld;
    std::unique_ptr<engine::Database> db;
    std::unique_ptr<engine::Store> keyValues;
    engine::ComponentRegistry components;
    std::unique_ptr<engine::ResourceStore> resourceStore;
};

/// Every component type that game content may name, engine ones included.
void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace game
