#pragma once
// A headless run of the whole game played by swipes on board cells, as a player's finger would make
// them: a press on the screen point of the ball, a move and a release, timed on the simulated clocks.
// levelcheck replays solutions through it and the bot plays levels with it.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include "game/core/GameHost.h"
#include "game/core/Level.h"
#include "game/rules/Board.h"
#include "game/rules/Solver.h"

namespace engine {
class Camera;
class ScriptedInput;
}  // namespace engine

namespace game {
class GamePlayManager;
class GUIManager;
class LevelManager;
}  // namespace game

namespace levelcheck {

class BoardDriver {
public:
    /// Starts a run on `config` (its data folder already holds the level reached) and loads the game scene.
    explicit BoardDriver(game::GameConfig config);
    ~BoardDriver();
    BoardDriver(const BoardDriver&) = delete;
    BoardDriver& operator=(const BoardDriver&) = delete;

    game::GameHost& host() { return *gameHost; }
    game::GamePlayManager& gameplay();
    game::GUIManager& ui();
    game::LevelManager& levels();

    void Frame();
    /// Runs frames until `done` holds or `limit` seconds have passed; true if it held.
    bool RunUntil(const std::function<bool()>& done, double limit);
    /// Swipes the ball on `cell` in `dir` and runs until the release has been read.
    void Swipe(game::rules::Move move);
    /// Swipes `move`, then runs until every ball has settled or `over` holds, at most `limit` seconds.
    void Play(game::rules::Move move, const std::function<bool()>& over, double limit);
    /// Taps the middle of the one showing button named `name`; false when none or several show.
    bool Click(const std::string& name);
    /// Every ball on the board rests on a cell (balls in glasses aside) and nothing is under way.
    bool Settled();
    /// Coins on the board not yet collected (a collected one shrinks away at once).
    int CoinsStanding();
    /// The model of the board now in play, read from its level template and grid.
    game::rules::Board ModelBoard();
    /// Replaces the board in the main menu with the current level's template over `grid`.
    void BuildBoard(const game::LevelGrid& grid);

private:
    void Gesture(engine::Vec2 from, engine::Vec2 to, double seconds);

    std::unique_ptr<game::GameHost> gameHost;
    engine::ScriptedInput* script = nullptr;  // owned by the world's input system
};

/// Writes the level reached into the progress store of `dataDir`, as an earlier run would have.
void StoreLevelReached(const std::filesystem::path& dataDir, const std::filesystem::path& contentDir, int level);

}  // namespace levelcheck
