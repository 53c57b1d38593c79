#pragma once
// What one run of the game shares: the manager registry, the progress instance, the name generator, the
// safe-area watch and the puzzle in play. It is a system of the run's world, so two runs can live side by side in one process
// and nothing needs resetting between them.
#include <memory>
#include "engine/core/World.h"
#include "game/core/RootManager.h"
#include "game/ui/SafeAreaWatch.h"

namespace engine {
class ComponentRegistry;
class Log;
class ResourceStore;
class Store;
}  // namespace engine

namespace game {

class NameGenerator;
class PlayerPreferences;
class PuzzleSession;
struct PuzzleRequest;

class GameContext final : public engine::System {
public:
    explicit GameContext(engine::Log& log);
    ~GameContext() override;

    /// The context of the run that `world` belongs to, made on first use.
    static GameContext& Of(engine::World& world);

    /// The progress store and the resource store of the run; the host sets them before the scene loads.
    void UseStore(engine::Store& store) { progressStore = &store; }
    void UseResources(engine::ResourceStore& store) { resourceStore = &store; }
    /// The component types a puzzle's board may name; the host sets it before the scene loads.
    void UseRegistry(const engine::ComponentRegistry& components) { componentRegistry = &components; }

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

    /// The puzzle the run plays, or nullptr on the ladder.
    PuzzleSession* puzzle() const { return puzzleInPlay.get(); }
    /// The boards built from now on are `request`'s puzzle. Throws as PuzzleSession does (the ladder or
    /// the puzzle before stays then), and std::logic_error if the run has no resources or registry.
    void PlayPuzzle(const PuzzleRequest& request);
    /// The boards built from now on are the ladder's again.
    void EndPuzzle();

private:
    engine::Log& log;
    engine::Store* progressStore = nullptr;
    engine::ResourceStore* resourceStore = nullptr;
    const engine::ComponentRegistry* componentRegistry = nullptr;
    RootManager registry;
    std::unique_ptr<PlayerPreferences> prefs;
    std::unique_ptr<NameGenerator> generator;
    SafeAreaWatch safeAreaWatch;
    std::unique_ptr<PuzzleSession> puzzleInPlay;
};

}  // namespace game
