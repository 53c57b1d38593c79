/*
 * Watches the current board each frame and keeps the run of failures on one level. A newly seen
 * board reopens the count and may trigger Show, which takes the level's first winning move from
 * the solver and puts a marker on that cell. The marker is destroyed once play starts or a ball
 * moves.
 */
#include "game/pieces/SolverHint.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/GamePlayManager.h"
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
        // Stored before Show runs, because Show dereferences it.
        board = engine::Ref(*now);
        outcomeCounted = false;
        if (failuresInARow >= kFailuresBeforeHint && levelManager->currentLevel() == failedLevel) Show();
    }
    // Update runs again while an end state lasts, so the flag lets each board add to the count
    // once.
    if (now && !outcomeCounted) {
        if (gameplayManager->state == SceneState::DeadStage) {
            outcomeCounted = true;
            // Compared with failedLevel before that is overwritten: two failures on level 3 give
            // 1, then 2, and a failure on level 4 next gives 1.
            failuresInARow = failedLevel == levelManager->currentLevel() ? failuresInARow + 1 : 1;
            failedLevel = levelManager->currentLevel();
        } else if (gameplayManager->state == SceneState::WinStage) {
            outcomeCounted = true;
            failuresInARow = 0;
        }
    }
    if (engine::GameObject* shown = hint.Get()) {
        // Leaving the main menu counts as a swipe too, so the marker goes even if no ball is
        // moving in this frame.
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
        const rules::Analysis a = rules::Solve(SlotBoard(w, slot));
        known = firstMoves.emplace(slot, a.solvable ? std::optional(a.moves.front()) : std::nullopt).first;
    }
    if (!known->second) return;
    const rules::Move first = *known->second;
    const auto mark = ResourceLoader::LoadPrefab(w, "Prefabs/Props/SwipeHint");
    engine::GameObject& shown = engine::Instantiate(
        w, *mark, engine::Vec3{float(first.cell.i), 1, float(first.cell.j)},
        engine::Quat::Euler({0, YawOf(first.dir), 0}), &board.Get()->transform());
    hint = engine::Ref(shown);
    // The endless Yoyo loop takes the outline to 1.15 and back, 0.45 s each way.
    for (engine::Transform* part : shown.transform().GetChildren())
        if (part->gameObject().name() == "Outline")
            engine::TweenSystem::In(w)
                .Scale(*part, kPulseScale, kPulseSeconds)
                .SetLoops(engine::kEndless, engine::LoopType::Yoyo);
}

}  // namespace game
