#pragma once
// The whole game, headless, for scenarios that read like a script:
//
//   PlayHarness game({.level = 6});
//   ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
//   game.Swipe({1, 1}, Direction::Left);  // "swipe the ball at (1,1) to the left"
//   game.RunSeconds(2);
//   EXPECT_EQ(game.gameplay().ballScore, 1);
//
// Each harness starts a fresh run through GameHost on a temporary data folder, with a seed, and loads
// the game scene. Swipes are real pointer gestures (press, moves, release) posted to the input layer at
// the screen points the main camera shows a board cell at, timed on the simulated clocks.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "engine/core/Math.h"
#include "engine/core/Trace.h"
#include "engine/input/Key.h"
#include "game/core/GameHost.h"
#include "game/core/Level.h"
#include "game/pieces/Direction.h"
#include "game/pieces/SwipeDelta.h"
#include "game/ui/UIState.h"
#include "tests/play/support/ContentOverlay.h"
#include "tests/support/TempDir.h"

namespace engine {
class Camera;
class GameObject;
class ScriptedInput;
}  // namespace engine

namespace game {
class GamePlayManager;
class GUIManager;
class LevelManager;
}  // namespace game

namespace play {

struct PlayOptions {
    uint64_t seed = 1;
    /// Written to the store as the level reached before the run starts; 0 leaves a fresh install.
    int level = 0;
    /// Resource files replaced for this run ("Prefabs/Levels/Level1.json" -> a file beside the test).
    std::map<std::string, std::filesystem::path> replace{};
    /// Builds the first board from this grid instead of the catalogue's, after the run's own first board.
    std::optional<game::LevelGrid> grid{};
    /// Where the simulated wall clock starts, in seconds since the epoch; the engine's default when empty.
    std::optional<double> wallClockStart{};
    /// The device's screen in its own pixels, all of it safe, instead of the simulated phone.
    std::optional<engine::Vec2> screen{};
    /// Plays this puzzle instead of the ladder.
    std::optional<game::PuzzleRequest> puzzle{};
};

/// A board cell: x = i, z = j.
struct Cell {
    int i = 0, j = 0;
};

/// How a harness swipe is made.
struct Gesture {
    float pixels = game::kSwipePixels;     ///< travel on the screen axis of the direction
    double seconds = game::kSwipeSeconds;  ///< press to release on the simulated clock
    bool touch = false;     ///< a finger instead of the pointer
};

class PlayHarness {
public:
    explicit PlayHarness(PlayOptions options = {});
    ~PlayHarness();
    PlayHarness(const PlayHarness&) = delete;
    PlayHarness& operator=(const PlayHarness&) = delete;

    game::GameHost& host() { return *gameHost; }
    engine::World& world() { return gameHost->world(); }
    engine::Store& store() { return gameHost->store(); }
    game::GamePlayManager& gameplay();
    game::LevelManager& levels();
    game::GUIManager& ui();
    engine::Camera& camera();

    void Frame();
    /// Whole frames covering `seconds` of simulated time.
    void RunSeconds(double seconds);
    /// Runs frames until `done` holds or `limit` seconds have passed; true if it held.
    template <class F> bool RunUntil(F&& done, double limit) {
        for (int frames = FramesIn(limit); frames > 0 && !done(); --frames) Frame();
        return done();
    }
    /// Runs until the UI has published `state`; true if it did within `limit` seconds.
    bool WaitForUI(game::UIState state, double limit = 5);
    /// Simulated real time since start-up.
    double now() const;

    /// Swipes from the ball resting on `cell` and runs the frames until the release has been read.
    void Swipe(Cell cell, game::Direction dir, Gesture gesture = {});
    /// Swipes from the screen point of a world point, `delta` pixels, and runs until the release is read.
    void SwipeAt(engine::Vec3 from, engine::Vec2 delta, Gesture gesture = {});
    /// Taps the middle of the one showing button named `name` and runs until the tap has been read. Throws
    /// when no such button shows, or when something else would take the tap.
    void Click(const std::string& name);
    /// Presses `key` (down, and up a frame later) and runs until the press has been read.
    void PressKey(engine::Key key);
    /// The screen point that Click taps, with the same checks.
    engine::Vec2 ButtonPoint(const std::string& name);
    /// The screen pixel (y up) that shows a world point through the main camera.
    engine::Vec2 ScreenPoint(engine::Vec3 world);
    static engine::Vec3 CellPoint(Cell cell) { return {float(cell.i), 1, float(cell.j)}; }

    /// The ball pieces of the board, in creation order.
    std::vector<engine::GameObject*> Balls() const;
    /// The ball whose centre is over `cell` (within half a unit), or nullptr.
    engine::GameObject* BallAt(Cell cell) const;
    /// Active objects named `name` anywhere in the scene.
    std::vector<engine::GameObject*> Named(const std::string& name) const;

    /// The trace events of one kind since start-up.
    std::vector<engine::TraceEvent> Traced(const std::string& kind) const;
    /// The clips of the "sound" events, in order.
    std::vector<std::string> Sounds() const;
    /// How often `clip` has played.
    int SoundCount(const std::string& clip) const;

    /// The file of a purpose-built template that lives beside the scenarios (tests/play/levels/NAME.json).
    static std::filesystem::path LevelFile(const std::string& name);

private:
    static int FramesIn(double seconds);

    testing_support::TempDir data;
    std::unique_ptr<ContentOverlay> overlay;
    std::unique_ptr<game::GameHost> gameHost;
    engine::ScriptedInput* script = nullptr;  // owned by the world's input system
    std::vector<engine::TraceEvent> events;
    int subscription = 0;
};

}  // namespace play
