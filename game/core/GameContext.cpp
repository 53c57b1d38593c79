#include "game/core/GameContext.h"

#include <stdexcept>
#include "game/core/PlayerPreferences.h"
#include "game/core/PuzzleSession.h"
#include "game/util/NameGenerator.h"

namespace game {

GameContext::GameContext(engine::Log& runLog) : log(runLog) {}
// Defined here because the unique_ptr members need the complete types, which the header only
// forward-declares.
GameContext::~GameContext() = default;

GameContext& GameContext::Of(engine::World& world) {
    if (auto* context = world.GetSystem<GameContext>()) return *context;
    return world.AddSystem(std::make_unique<GameContext>(world.log()));
}

PlayerPreferences& GameContext::preferences() {
    if (!prefs) {
        if (!progressStore) throw std::logic_error("PlayerPreferences: the run has no progress store");
        prefs = std::make_unique<PlayerPreferences>(*progressStore, log);
    }
    return *prefs;
}

engine::Store& GameContext::store() {
    if (!progressStore) throw std::logic_error("the run has no progress store");
    return *progressStore;
}

NameGenerator& GameContext::names() {
    if (!generator) {
        if (!resourceStore) throw std::logic_error("NameGenerator: the run has no resource store");
        generator = std::make_unique<NameGenerator>(*resourceStore);
    }
    return *generator;
}

void GameContext::PlayPuzzle(const PuzzleRequest& request) {
    if (!resourceStore || !componentRegistry) throw std::logic_error("PlayPuzzle: the run has no resources");
    puzzleInPlay = std::make_unique<PuzzleSession>(request, *resourceStore, *componentRegistry);
}

void GameContext::EndPuzzle() { puzzleInPlay.reset(); }

}  // namespace game
