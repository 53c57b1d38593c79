#pragma once
#include <string>
#include "engine/sched/Scheduler.h"
#include "game/core/Level.h"
#include "game/core/TandroBehavior.h"

namespace game {

/// Keeps the level being played and its catalogue slot, records results in the progress store,
/// reports level start and finish to analytics, and builds the next board a moment after a result.
class LevelManager : public TandroBehavior {
public:
    LevelManager() = default;

    int currentLevel() const { return _currentLevel; }
    int realLevel() const { return _realLevel; }

    void Awake() override;
    void Start() override;

    /// Restart: ends the session, prepares the same board again and asks for the main menu.
    void ResetCurrentlevel();
    /// Ends the session and the puzzle in play, prepares the ladder's board and asks for the main menu.
    void LeavePuzzle();
    /// Routine: 0.2 s of real time, then builds the board of the stored level.
    engine::Routine PrepareNewLevel();
    void GainCoins(int count);
    void OnLevelStart();
    void OnLevelSuccess();
    void OnLevelFail();
    void OnLevelEnd();

    /// Catalogue slot of a level number, 1 to numLevels.
    static int SlotOf(int level, int numLevels = 10) { return ((level - 1) % numLevels) + 1; }

    const int numLevels = 10;
    /// The level number a puzzle is played as: no tutorial, the first look.
    static constexpr int kPuzzleLevel = 2;

private:
    void InitWithLevel(int level);
    /// The level as analytics name it: the number, or "puzzle NAME".
    std::string AnalyticsLevel();
    int GetRealLevelToPlay(int level) const { return SlotOf(level, numLevels); }
    void ResetLevel(int level);
    void StartPrepareNewLevel();

    int _currentLevel = 1;
    int _realLevel = 1;
};

}  // namespace game
