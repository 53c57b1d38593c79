#include "game/core/LevelManager.h"

#include <string>
#include "engine/services/Analytics.h"
#include "game/ui/GUIManager.h"
#include "game/core/GameContext.h"
#include "game/core/GamePlayManager.h"
#include "game/core/PlayerPreferences.h"
#include "game/core/PuzzleSession.h"

namespace game {

void LevelManager::Awake() {
    RootManager::Of(world()).Register(*this);
    // First use of the progress store: this is what counts the launch.
    const int stored = PlayerPreferences::Instance(world()).GetLevel();
    InitWithLevel(PuzzleSession::Of(world()) ? kPuzzleLevel : stored);
}

void LevelManager::Start() { LoadManagers(); }

void LevelManager::InitWithLevel(int level) {
    _currentLevel = level;
    // Level 13 plays slot 3; both numbers are kept because hints and looks go by the level.
    _realLevel = GetRealLevelToPlay(level);
}

void LevelManager::ResetLevel(int level) {
    InitWithLevel(level);
    // The progress store reads every level as 1 or more, so each has a slot.
    if (auto* puzzle = PuzzleSession::Of(world())) gameplayManager->SetupGame(_realLevel, puzzle->grid());
    else gameplayManager->SetupGame(_realLevel, Level::GridOf(_realLevel));
}

void LevelManager::ResetCurrentlevel() {
    // Comes first so that the coins are paid and the old board is gone before the routine builds a
    // new one.
    gameplayManager->EndSession();
    StartPrepareNewLevel();
    uiManager->SetUIState(UIState::MainMenu, true, 0, 1);
}

void LevelManager::LeavePuzzle() {
    gameplayManager->EndSession();
    GameContext::Of(world()).EndPuzzle();
    StartPrepareNewLevel();
    uiManager->SetUIState(UIState::MainMenu, true, 0, 1);
}

void LevelManager::StartPrepareNewLevel() {
    engine::Scheduler::Of(world()).StartRoutine(gameObject(), PrepareNewLevel());
}

engine::Routine LevelManager::PrepareNewLevel() {
    co_await engine::WaitForSecondsRealtime(0.2f);
    ResetLevel(PuzzleSession::Of(world()) ? kPuzzleLevel : PlayerPreferences::Instance(world()).GetLevel());
}

void LevelManager::GainCoins(int count) { PlayerPreferences::Instance(world()).GainCoins(count); }

std::string LevelManager::AnalyticsLevel() {
    if (auto* puzzle = PuzzleSession::Of(world())) return "puzzle " + puzzle->name();
    return std::to_string(_currentLevel);
}

void LevelManager::OnLevelStart() {
    engine::Analytics::Of(world()).GameStarted(AnalyticsLevel());
}

void LevelManager::OnLevelSuccess() {
    // A puzzle's win was recorded when it came; the ladder's level and counts stay as they are. A puzzle
    // chosen on the select leads back there, the next one open.
    if (const PuzzleSession* puzzle = PuzzleSession::Of(world())) {
        engine::Analytics::Of(world()).GameFinished(true, 1.0f, AnalyticsLevel());
        if (puzzle->chosen()) {
            GameContext::Of(world()).EndPuzzle();
            uiManager->OpenPuzzleSelect();
        }
        return StartPrepareNewLevel();
    }
    auto& prefs = PlayerPreferences::Instance(world());
    prefs.IncreaseLevel();
    prefs.IncreaseWinCount();
    engine::Analytics::Of(world()).GameFinished(true, 1.0f, std::to_string(_currentLevel));
    StartPrepareNewLevel();
}

void LevelManager::OnLevelFail() {
    if (PuzzleSession::Of(world())) {
        engine::Analytics::Of(world()).GameFinished(false, 0.0f, AnalyticsLevel());
        return StartPrepareNewLevel();
    }
    PlayerPreferences::Instance(world()).IncreaseLoseCount();
    engine::Analytics::Of(world()).GameFinished(false, 0.0f, std::to_string(_currentLevel));
    StartPrepareNewLevel();
}

void LevelManager::OnLevelEnd() { StartPrepareNewLevel(); }

}  // namespace game
