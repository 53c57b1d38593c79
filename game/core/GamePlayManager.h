#pragma once
// The play of one level: loads the game's templates when created, builds the board of a level from its
// grid, keeps the session state and the level's counters, starts play on the first swipe, and turns
// the outcome the balls report into a win or a death stage, each handing over to the UI 1.25 s later.
// The board (`world`) is one instance of the level's template with every floor block and ball under it,
// and the hints of the first level.
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "engine/assets/Template.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/Level.h"
#include "game/core/SceneState.h"
#include "game/core/TandroBehavior.h"
#include "game/rules/Board.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Text;
class Transform;
}  // namespace engine

namespace game {

class PuzzleSession;

class GamePlayManager : public TandroBehavior {
public:
    /// Effect templates by key ("HitVfx").
    std::map<std::string, std::shared_ptr<const engine::Template>> vfxs;
    /// Object templates by key ("Player", "Block", "Block2", "Bottle", "Bottle2", "TutPack").
    std::map<std::string, std::shared_ptr<const engine::Template>> prefabs;
    /// The current board: the level template's instance, parent of every block and ball; none between
    /// sessions.
    engine::Ref<engine::GameObject> world;
    SceneState state = SceneState::MainMenu;
    /// Balls placed on the board; shown on the score text.
    int activePlayer = 0;
    /// The first level's four hints, part of its board; none on other boards.
    engine::Ref<engine::GameObject> tut1, tut2, tut3, tut4;
    /// Glasses filled, counted when a ball drops in.
    int ballScore = 0;
    /// The heads-up score text: ballScore " / " activePlayer.
    engine::Ref<engine::Text> updateText;

    void Awake() override;
    void Start() override;

    /// Builds the board of catalogue slot `level` from `levelDesign`.
    void SetupGame(int level, const LevelGrid& levelDesign);
    /// Starts play, if the UI shows the main menu.
    void StartGame();
    /// A driven ball fell off the board; the ball itself is not used.
    void KillPlayer(engine::GameObject& player);
    /// Death stage, while the level is in play or the UI still shows play; once per session, and never
    /// between the end of a session and the next board.
    void Die();
    /// Counts one finished fill; wins once every ball placed is in a glass.
    void TryWin();
    /// Win stage, if the level is in play.
    void RunWinStage();
    /// Counts one coin and flies a coin icon from world position `pos` to the counter.
    void GainCoin(engine::Vec3 pos);
    /// Places the effect `vfxKey` at `pos` (under `parent` when given) for `duration` seconds.
    void SpawnVfx(const std::string& vfxKey, engine::Vec3 pos, float duration, engine::Transform* parent = nullptr);
    /// Pays the session's coins into the store and removes the board.
    void EndSession();
    /// The session's coins are paid `factor` times over when it ends: the success panel's rewarded choice.
    void MultiplyBonus(float factor) { bonusMultiplier *= factor; }
    /// Puzzle mode: whether Undo would take a swipe back now (in play, or once the failure panel shows).
    bool CanUndo() const;
    /// Puzzle mode: takes back the last swipe. The board is built again from the puzzle's model before that
    /// swipe, and play goes on from there (the failure panel goes). False, and nothing, when it cannot.
    bool Undo();

private:
    void LoadResources();
    /// Puzzle mode: scores the win and records it, with a "puzzle.win" trace event.
    void RecordPuzzleWin(PuzzleSession& puzzle);
    void PreloadVfxs();
    /// The floor blocks of `levelDesign` under the board, with a ball on each of `balls`.
    void CreateEntities(const LevelGrid& levelDesign, const std::vector<rules::Cell>& balls);
    /// Puzzle mode: a new board in the state of `model`, in play.
    void RebuildBoard(PuzzleSession& puzzle, const rules::Board& model);
    void UpdateScoreText();

    int numCoins = 0;
    float bonusMultiplier = 1;  ///< factor on the session's coins; 1 at every win, more for the rewarded choice
    int totalPlayer = 0;        ///< balls placed on the board: the win target
    int filledGlass = 0;        ///< fills whose animation has finished
    bool sessionEnded = false;  ///< from EndSession until the next board is built
    engine::Ref<engine::ParticleSystem> winVfx;
};

}  // namespace game
