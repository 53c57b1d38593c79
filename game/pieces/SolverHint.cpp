#include "game/pieces/SolverHint.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/GamePlayManager.h"
#include "game/core/GameSettings.h"
#include "game/core/LevelBoard.h"
#include "game/core/LevelManager.h"
#include "game/core/ResourceLoader.h"
#include "game/pieces/CharMovement.h"

namespace game {

namespace {

constexpr float kPulseScale = 1.15f;
constexpr float kPulseSeconds = 0.45f;

// These yaws are the marker's own and differ from the ball's in SetDirection: Up is 0 here and 180
// there.
float YawOf(Direction dir) {
    switch (dir) {
    case Direction::Right: return 90;
    case Direction::Down: return 180;
    case Direction::Left: return 270;
    default: return 0;
    }
}

}  // namespace

void SolverHint::Update() {
    engine::GameObject* now = gameplayManager->world.Get();
    if (now && now != board.Get()) {
        board = engine::Ref(*now);
        outcomeCounted = false;
        // A fresh try's board only: a board built again by Undo is in play already.
        if (failuresInARow >= kFailuresBeforeHint && levelManager->currentLevel() == failedLevel &&
            gameplayManager->state == SceneState::MainMenu)
            Show();
    }
    if (now && !outcomeCounted) {
        if (gameplayManager->state == SceneState::DeadStage) {
            outcomeCounted = true;
            failuresInARow = failedLevel == levelManager->currentLevel() ? failuresInARow + 1 : 1;
            failedLevel = levelManager->currentLevel();
        } else if (gameplayManager->state == SceneState::WinStage) {
            outcomeCounted = true;
            failuresInARow = 0;
        }
    }
    if (engine::GameObject* shown = hint.Get()) {
        bool swiped = gameplayManager->state != SceneState::MainMenu;
        for (auto* drive : now ? now->GetComponentsInChildren<CharMovement>() : std::vector<CharMovement*>{})
            swiped = swiped || drive->moveDirection() != Direction::Idle;
        if (swiped) {
            shown->scene().Destroy(*shown);
            hint = {};
        }
    }
}

void SolverHint::Show() {
    engine::World& w = world();
    const int slot = levelManager->realLevel();
    auto known = firstMoves.find(slot);
    if (known == firstMoves.end()) {
        const rules::Analysis a = rules::Solve(PlayedBoard(w, slot));
        known = firstMoves.emplace(slot, a.solvable ? std::optional(a.moves.front()) : std::nullopt).first;
    }
    if (known->second) hint = engine::Ref(Place(w, board.Get()->transform(), *known->second));
}

engine::GameObject& SolverHint::Place(engine::World& w, engine::Transform& board, rules::Move move) {
    const auto mark = ResourceLoader::LoadPrefab(w, "Prefabs/Props/SwipeHint");
    // The prefab's arrow points along local +z, which the yaw turns to the swipe's direction on the board.
    engine::GameObject& shown = engine::Instantiate(w, *mark, engine::Vec3{float(move.cell.i), 1, float(move.cell.j)},
                                                    engine::Quat::Euler({0, YawOf(move.dir), 0}), &board);
    if (GameSettings::ReducedMotion(w)) return shown;
    for (engine::Transform* part : shown.transform().GetChildren())
        if (part->gameObject().name() == "Pulse")
            engine::TweenSystem::In(w)
                .Scale(*part, kPulseScale, kPulseSeconds)
                .SetEase(engine::Ease::InOutSine)
                .SetLoops(engine::kEndless, engine::LoopType::Yoyo);
    return shown;
}

}  // namespace game
