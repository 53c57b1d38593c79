#include "game/core/GamePlayManager.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/core/AnimationManager.h"
#include "game/core/AudioManager.h"
#include "game/core/BoardRestore.h"
#include "game/core/GameContext.h"
#include "game/core/GameSettings.h"
#include "game/core/LevelManager.h"
#include "game/core/PuzzleSession.h"
#include "game/core/ResourceLoader.h"
#include "game/ui/GUIManager.h"

namespace game {
namespace {

constexpr float kStageFollowUp = 1.25f;  // from the win or the death to the result panel
// About six frames at 60 per second, so the warm-up copies live through a few frames before they
// go.
constexpr float kWarmUpSeconds = 0.1f;

// The scene content the manager cannot play without; it is looked up once, when the manager is made.
engine::GameObject& Tagged(engine::Scene& scene, std::string_view tag) {
    if (auto* g = scene.FindWithTag(tag)) return *g;
    throw std::runtime_error("GamePlayManager: no active object tagged \"" + std::string(tag) + "\" in the scene");
}

template <class T> T& ComponentOf(engine::GameObject& object, std::string_view what) {
    if (auto* c = object.GetComponent<T>()) return *c;
    throw std::runtime_error("GamePlayManager: \"" + object.name() + "\" has no " + std::string(what));
}

engine::Camera& MainCamera(engine::Scene& scene) {
    if (auto* camera = engine::Camera::main(scene)) return *camera;
    throw std::runtime_error("GamePlayManager: the scene has no main camera");
}

// Balls of a grid, in the order the board is built (by i, then j).
std::vector<rules::Cell> GridBalls(const LevelGrid& levelDesign) {
    std::vector<rules::Cell> balls;
    for (size_t i = 0; i < levelDesign.size(); ++i)
        for (size_t j = 0; j < levelDesign[i].size(); ++j)
            if (levelDesign[i][j] == 1) balls.push_back({static_cast<int>(i), static_cast<int>(j)});
    return balls;
}

}  // namespace

void GamePlayManager::Awake() {
    RootManager::Of(gameObject().world()).Register(*this);
    engine::Scene& scene = gameObject().scene();
    updateText = ComponentOf<engine::Text>(Tagged(scene, "UpdateText"), "text component");
    // The effect is found first and switched off after; `winVfx` is then the way back to it for
    // SetupGame and RunWinStage.
    engine::GameObject& confetti = Tagged(scene, "ConfettiWin");
    winVfx = ComponentOf<engine::ParticleSystem>(confetti, "particle effect");
    confetti.SetActive(false);
    LoadResources();
}

void GamePlayManager::Start() {
    LoadManagers();
    PreloadVfxs();
    const int slot = levelManager->realLevel();
    if (auto* puzzle = PuzzleSession::Of(gameObject().world())) SetupGame(slot, puzzle->grid());
    else SetupGame(slot, *Level::levels.at(static_cast<size_t>(slot - 1)));
}

// One by one, so that a missing template leaves the ones before it in the tables.
void GamePlayManager::LoadResources() {
    // CreateEntities and SetupGame read these keys with at(), so a key renamed here alone makes
    // them throw std::out_of_range.
    engine::World& w = gameObject().world();
    prefabs["Player"] = ResourceLoader::LoadPrefab(w, "Prefabs/Player/Player");
    prefabs["Block"] = ResourceLoader::LoadPrefab(w, "Prefabs/Objects/Block");
    prefabs["Block2"] = ResourceLoader::LoadPrefab(w, "Prefabs/Objects/Block2");
    prefabs["Bottle"] = ResourceLoader::LoadPrefab(w, "Prefabs/Bottle");
    prefabs["Bottle2"] = ResourceLoader::LoadPrefab(w, "Prefabs/Bottle2");
    prefabs["TutPack"] = ResourceLoader::LoadPrefab(w, "Prefabs/tutPack");
    vfxs["HitVfx"] = ResourceLoader::LoadPrefab(w, "Prefabs/HitVfx");
}

// Every effect is made once out of sight, so the first strike does not pay for it.
void GamePlayManager::PreloadVfxs() {
    engine::World& w = gameObject().world();
    engine::Transform& camera = MainCamera(gameObject().scene()).transform();
    for (const auto& [key, effect] : vfxs) {
        engine::GameObject& instance = engine::Instantiate(w, *effect, &camera);
        instance.transform().SetLocalPosition({0, 0, 10});
        // Zero scale hides the copy although it hangs 10 units along the camera's own z axis.
        instance.transform().SetLocalScale({0, 0, 0});
        w.scene().Destroy(instance, kWarmUpSeconds);
    }
}

void GamePlayManager::SetupGame(int level, const LevelGrid& levelDesign) {
    engine::World& w = gameObject().world();
    auto* puzzle = PuzzleSession::Of(w);
    if (puzzle) {
        puzzle->StartTry();
        world = engine::Instantiate(w, puzzle->boardTemplate(), engine::Vec3{}, engine::Quat::Identity());
    } else {
        const auto levelTemplate = ResourceLoader::LoadPrefab(w, Level::PrefabOf(level));
        world = engine::Instantiate(w, *levelTemplate, engine::Vec3{}, engine::Quat::Identity());
    }
    CreateEntities(levelDesign, GridBalls(levelDesign));

    if (levelManager->currentLevel() == 1) {
        // Under the board, so that the hints go with it.
        engine::Instantiate(w, *prefabs.at("TutPack"), engine::Vec3{}, engine::Quat::Identity(), &world->transform());
        engine::Scene& scene = w.scene();
        tut1 = scene.FindWithTag("Tut1");
        tut2 = scene.FindWithTag("Tut2");
        tut3 = scene.FindWithTag("Tut3");
        tut4 = scene.FindWithTag("Tut4");
        if (auto* hint = tut3.Get()) hint->SetActive(false);
        if (auto* hint = tut4.Get()) hint->SetActive(false);
    }

    if (auto* confetti = winVfx.Get()) {
        confetti->Stop();
        confetti->gameObject().SetActive(false);
    }
    ballScore = 0;
    sessionEnded = false;
    UpdateScoreText();
}

void GamePlayManager::CreateEntities(const LevelGrid& levelDesign, const std::vector<rules::Cell>& balls) {
    engine::World& w = gameObject().world();
    const bool secondLook = Level::IsSecondLook(levelManager->currentLevel());
    const engine::Template& floor = *prefabs.at(secondLook ? "Block2" : "Block");
    const engine::Template& player = *prefabs.at("Player");
    engine::Transform* board = &world->transform();
    for (size_t i = 0; i < levelDesign.size(); ++i) {
        for (size_t j = 0; j < levelDesign[i].size(); ++j) {
            const auto x = static_cast<float>(i), z = static_cast<float>(j);
            const int32_t v = levelDesign[i][j];
            if (v != 0 && v != 1) continue;
            engine::Instantiate(w, floor, engine::Vec3{x, 0, z}, engine::Quat::Identity(), board);
            const rules::Cell cell{static_cast<int>(i), static_cast<int>(j)};
            if (std::find(balls.begin(), balls.end(), cell) != balls.end()) {
                engine::Instantiate(w, player, engine::Vec3{x, 1, z}, engine::Quat::Identity(), board);
                ++activePlayer;
                ++totalPlayer;
            }
        }
    }
}

void GamePlayManager::UpdateScoreText() {
    if (auto* text = updateText.Get()) text->SetText(std::to_string(ballScore) + " / " + std::to_string(activePlayer));
}

void GamePlayManager::StartGame() {
    // Once the UI has left the main menu, further swipes do nothing and the level start is not
    // reported again.
    if (uiManager->guiActiveState != UIState::MainMenu) return;
    levelManager->OnLevelStart();
    state = SceneState::InGame;
    uiManager->SetUIState(UIState::InGame, true, 0, 1);
}

void GamePlayManager::KillPlayer(engine::GameObject&) { Die(); }

void GamePlayManager::Die() {
    // One loss per session: a ball that keeps touching what killed it, or a check that comes due after
    // the session has ended, changes nothing.
    if (state == SceneState::DeadStage || sessionEnded) return;
    // Either sign of play is enough. After a win the UI still shows play until the panel comes, so
    // a ball lost in that gap still enters the death stage.
    if (state != SceneState::InGame && uiManager->guiActiveState != UIState::InGame) return;
    state = SceneState::DeadStage;
    audioManager->PlaySfx("Death", 1);
    animManager->CallAfter(WhileAlive([this] {
        // Drops the fail panel if another screen has taken over. With a win at 0 s and a death at
        // 0.5 s, the success panel opens at 1.25 s and this check stops the fail panel at 1.75 s.
        if (uiManager->guiActiveState != UIState::InGame) return;
        audioManager->PlaySfx("LevelFail", 1);
        uiManager->SetUIState(UIState::FailLevel, true, 0, 1);
    }), kStageFollowUp);
}

void GamePlayManager::TryWin() {
    ++filledGlass;
    // With three balls the third fill wins. A further fill gets here too, but RunWinStage returns
    // because `state` is no longer InGame; the same holds for a fill that finishes after a death.
    if (filledGlass >= totalPlayer) RunWinStage();
}

void GamePlayManager::RunWinStage() {
    if (state != SceneState::InGame) return;
    bonusMultiplier = 1;
    state = SceneState::WinStage;
    if (auto* confetti = winVfx.Get(); confetti && !GameSettings::ReducedMotion(gameObject().world())) {
        confetti->gameObject().SetActive(true);
        confetti->Play();
    }
    audioManager->PlaySfx("LevelSuccess", 1);
    if (auto* puzzle = PuzzleSession::Of(gameObject().world())) RecordPuzzleWin(*puzzle);
    // The coins are read when the panel is asked for, not now.
    animManager->CallAfter(WhileAlive([this] {
        uiManager->SetUIState(UIState::SuccessLevel, true, static_cast<float>(numCoins), bonusMultiplier);
    }), kStageFollowUp);
}

void GamePlayManager::RecordPuzzleWin(PuzzleSession& puzzle) {
    engine::World& w = gameObject().world();
    const PuzzleWin win = puzzle.RecordWin(GameContext::Of(w).store());
    w.trace().Emit("puzzle.win", {{"puzzle", puzzle.name()},
                                  {"moves", win.swipes},
                                  {"best", win.shortest},
                                  {"stars", win.stars},
                                  {"best_stars", win.bestStars},
                                  {"streak", win.streak},
                                  {"share", win.share}});
}

void GamePlayManager::GainCoin(engine::Vec3 pos) {
    ++numCoins;
    uiManager->AddCollectibleToUI(1, -5, 1.5f, false, false, pos);
}

void GamePlayManager::SpawnVfx(const std::string& vfxKey, engine::Vec3 pos, float duration, engine::Transform* parent) {
    // Uses find because operator[] would add an empty entry for an unknown key; this way the error
    // names the key.
    const auto effect = vfxs.find(vfxKey);
    if (effect == vfxs.end()) throw std::out_of_range("SpawnVfx: no effect \"" + vfxKey + "\" in the effect table");
    engine::World& w = gameObject().world();
    // Keeps the rotation the template gives its root, since Instantiate is handed a rotation along
    // with the position.
    const engine::Quat own = effect->second->objects().front().rotation;
    engine::GameObject& instance = engine::Instantiate(w, *effect->second, pos, own, parent);
    w.scene().Destroy(instance, duration);
}

bool GamePlayManager::CanUndo() const {
    const PuzzleSession* puzzle = PuzzleSession::Of(gameObject().world());
    if (!puzzle || !puzzle->CanUndo() || sessionEnded || !world) return false;
    // A loss is taken back from its panel, once the panel shows: the stage before it is still running.
    if (state == SceneState::DeadStage) return uiManager->guiActiveState == UIState::FailLevel;
    return state == SceneState::InGame && uiManager->guiActiveState == UIState::InGame;
}

bool GamePlayManager::Undo() {
    if (!CanUndo()) return false;
    PuzzleSession& puzzle = *PuzzleSession::Of(gameObject().world());
    const bool lost = state == SceneState::DeadStage;
    RebuildBoard(puzzle, puzzle.Undo(lost));
    gameObject().world().trace().Emit("puzzle.undo", {{"puzzle", puzzle.name()},
                                                      {"moves", puzzle.swipesThisTry()},
                                                      {"after_loss", lost}});
    if (lost) uiManager->ReturnToPlay();
    return true;
}

void GamePlayManager::RebuildBoard(PuzzleSession& puzzle, const rules::Board& model) {
    engine::World& w = gameObject().world();
    if (auto* old = world.Get()) {
        // Out of the physics at once: the new balls stand where the old ones may still be.
        old->SetActive(false);
        w.scene().Destroy(*old);
    }
    world = engine::Instantiate(w, puzzle.boardTemplate(), engine::Vec3{}, engine::Quat::Identity());
    activePlayer = totalPlayer = 0;
    CreateEntities(puzzle.grid(), model.balls);
    RestoreProps(*world.Get(), model, *prefabs.at("Player"), Level::IsSecondLook(levelManager->currentLevel()));
    activePlayer = totalPlayer = model.ballCount;
    ballScore = filledGlass = model.fills;
    numCoins = model.coinsTaken - puzzle.startModel().coinsTaken;
    uiManager->ResetCoinNumerator(numCoins);
    state = SceneState::InGame;
    UpdateScoreText();
}

void GamePlayManager::EndSession() {
    state = SceneState::MainMenu;
    sessionEnded = true;
    // Pays whatever way the session ended. The factor is never below 1 and fractions are cut off:
    // 7 coins at factor 2 pay 14, and 5 coins at 1.5 pay 7. This must come before the counters are
    // cleared; a second call then pays 0.
    levelManager->GainCoins(static_cast<int>(std::max(1.0f, bonusMultiplier) * static_cast<float>(numCoins)));
    activePlayer = totalPlayer = filledGlass = numCoins = 0;
    bonusMultiplier = 1;
    if (auto* board = world.Get()) gameObject().scene().Destroy(*board);
    world = nullptr;
}

}  // namespace game
