#include "game/core/GameHost.h"

#include <fmt/format.h>
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SfxSynth.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/AnimationSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshKind.h"
#include "engine/sched/Scheduler.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "engine/store/DataDir.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Sprite.h"
#include "game/core/GameContext.h"
#include "game/core/GameSettings.h"
#include "game/core/PlayerPreferences.h"
#include "game/core/PuzzleFile.h"

namespace game {

GameHost::GameHost(GameConfig config) : ownWorld(std::make_unique<engine::World>(config.seed)) {
    engine::World& w = *ownWorld;
    if (config.traceSink) w.trace().Subscribe(std::move(config.traceSink));
    db = config.level > 0 ? engine::Database::OpenInMemory()
                          : engine::Database::Open(config.dataDir / engine::kProgressFileName, w.log());
    keyValues = std::make_unique<engine::Store>(*db);
    if (config.level > 0) keyValues->SetInt(PlayerPreferences::LEVEL, config.level);
    keyValues->SetWriteObserver(engine::Store::TraceWrites(w.trace()));
    // Named once per spell of failures: in the log, and as an event a screen can show.
    db->SetFailureObserver([&w](const std::string& fault) {
        w.log().Error("store", fmt::format("progress cannot be saved ({}); the game goes on with it in memory and "
                                           "tries again at the next change",
                                           fault));
        w.trace().Emit("store.failed", {{"fault", fault}});
    });

    w.AddSystem(std::make_unique<engine::Input>());
    w.AddSystem(std::make_unique<engine::Scheduler>(w));
    w.AddSystem(std::make_unique<engine::PhysicsWorld>());
    w.AddSystem(std::make_unique<engine::AudioSystem>(w, std::move(config.audio)));
    w.AddSystem(std::make_unique<engine::Analytics>(*db, w.time(), w.trace()));
    w.AddSystem(std::make_unique<engine::Haptics>());

    RegisterComponents(components);
    resourceStore = std::make_unique<engine::ResourceStore>(config.contentDir);
    for (const auto& folder : config.contentOverlays) resourceStore->AddOverlay(folder);
    engine::Template::RegisterKind(*resourceStore, components);
    engine::TextAsset::RegisterKind(*resourceStore);
    engine::Material::RegisterKind(*resourceStore);
    engine::RegisterMeshKind(*resourceStore);
    engine::SfxSynth::RegisterKind(*resourceStore);
    engine::Sprite::RegisterKind(*resourceStore);
    PuzzleSource::RegisterKind(*resourceStore);
    w.AddSystem(std::make_unique<engine::Resources>(*resourceStore));
    engine::TweenSystem::In(w);
    // After the tweens, so particles and animators start from where the tweens left things.
    w.AddSystem(std::make_unique<engine::AnimationSystem>());
    w.AddSystem(std::make_unique<GameSettings>(w, *keyValues));

    GameContext& context = GameContext::Of(w);
    context.UseStore(*keyValues);
    context.UseResources(*resourceStore);
    context.UseRegistry(components);
    if (config.puzzle) context.PlayPuzzle(*config.puzzle);
}

GameHost::~GameHost() {
    // The scene goes before the services its behaviours talk to.
    ownWorld.reset();
}

void GameHost::LoadScene(std::string_view path) { engine::LoadScene(*ownWorld, *resourceStore, path); }

void GameHost::Frame(float realSeconds) { ownWorld->Frame(realSeconds); }

}  // namespace game
