#pragma once
// What one run of the game shares: the manager registry, the progress instance, the name generator and
// the safe-area watch. It is a system of the run's world, so two runs can live side by side in one process
// and nothing needs resetting between them.
#include <memory>
#include "engine/core/World.h"
#include "game/core/RootManager.h"
#include "game/ui/SafeAreaWatch.h"

namespace engine {
class Log;
class ResourceStore;
class Store;
}  // namespace engine

namespace game {

class NameGenerator;
class PlayerPreferences;

class GameContext final : public engine::System {
public:
    explicit GameContext(engine::Log& log);
    ~GameContext() override;

    /// The context of the run that `world` belongs to, made on first use.
    static GameContext& Of(engine::World& world);

    /// The progress store and the resource store of the run; the host sets them before the scene loads.
    void UseStore(engine::Store& store) { progressStore = &store; }
    void UseResources(engine::ResourceStore& store) { resourceStore = &store; }

    RootManager& managers() { return registry; }
    /// The run's progress store. Throws std::logic_error if the run has none.
    engine::Store& store();
    /// Made on first use against the run's store (which counts the launch). Throws std::logic_error if
    /// the run has no store.
    PlayerPreferences& preferences();
    /// Made on first use from the run's resources. Throws std::logic_error if the run has none, and
    /// engine::AssetError if the names are missing.
    NameGenerator& names();
    SafeAreaWatch& safeArea() { return safeAreaWatch; }

private:
    engine::Log& log;
    engine::Store* progressStore = nullptr;
    engine::ResourceStore* resourceStore = nullptr;
    RootManager registry;
    std::unique_ptr<PlayerPreferences> prefs;
    std::unique_ptr<NameGenerator> generator;
    SafeAreaWatch safeAreaWatch;
};

}  // namespace game
