#pragma once
// Puzzle mode: a run that plays one puzzle (a pack's, a file's or the day's) instead of the ladder. The
// board is the puzzle's template over its grid, built again after every result; a win is scored in stars
// against the solver's shortest win and recorded under the puzzle's own store key (and, for the day's
// puzzle, as a streak of days won in a row). The ladder's level and counts are not touched.
//
// Each try follows its swipes on the board model, keeping the model as it was before each one, so that
// Undo can hand back the board before the last swipe for the game to build again. The swipes a win
// counts are those still standing; a try that undid a loss earns at most two stars.
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"
#include "game/core/Level.h"
#include "game/rules/Board.h"

namespace game {

struct PuzzleRequest {
    std::string name;      ///< names the puzzle in its store key and share line: "easy-07", "2027-01-03"
    std::string fileName;  ///< the file, as messages name it
    std::string text;      ///< the puzzle file's text
    bool daily = false;    ///< the day's puzzle; `name` is then its date, YYYY-MM-DD
    bool chosen = false;   ///< picked on the puzzle select, which a win returns to
};

/// What a win came to.
struct PuzzleWin {
    int swipes = 0;
    int shortest = 0;
    int stars = 0;
    int bestStars = 0;  ///< the best the store holds for this puzzle, this win counted
    int streak = 0;     ///< days won in a row, for the day's puzzle
    std::string share;  ///< "pourball 2027-01-03: 7 moves, best 7, 3 stars"
};

class PuzzleSession final {
public:
    /// Reads the puzzle and solves it; throws std::runtime_error (or engine::AssetError) naming the file.
    PuzzleSession(const PuzzleRequest& request, engine::ResourceStore& resources,
                  const engine::ComponentRegistry& registry);

    /// The run's puzzle, or nullptr on the ladder (GameContext::puzzle).
    static PuzzleSession* Of(engine::World& world);

    /// The store key of a puzzle's best stars.
    static std::string StoreKey(const std::string& name) { return "puzzle_" + name; }
    /// The best stars `store` holds for the puzzle `name`; 0 while it is not won.
    static int BestStars(const engine::Store& store, const std::string& name) { return store.GetInt(StoreKey(name), 0); }
    static constexpr const char* kStreakKey = "daily_streak";
    static constexpr const char* kLastDayKey = "daily_last_won";  ///< YYYYMMDD of the last day won

    const std::string& name() const { return request.name; }
    bool chosen() const { return request.chosen; }
    bool daily() const { return request.daily; }
    const LevelGrid& grid() const { return levelGrid; }
    const engine::Template& boardTemplate() const { return *board; }
    int shortest() const { return shortestWin; }

    /// A new board: its swipes count from zero, on the puzzle's own starting model.
    void StartTry();
    /// The ball on `from` was swiped `dir`: the model plays the swipe, keeping the board before it.
    void Swiped(rules::Cell from, Direction dir);
    int swipesThisTry() const { return static_cast<int>(history.size()); }
    /// The model as the puzzle's board is built.
    const rules::Board& startModel() const { return start; }
    /// The model of the board in play, as the swipes of this try have left it.
    const rules::Board& model() const { return current; }

    bool CanUndo() const { return !history.empty(); }
    /// Takes back the last swipe and returns the model before it. `lost`: the game saw this try lost
    /// (the model may not have: a move it leaves open); either way the try earns at most two stars.
    const rules::Board& Undo(bool lost);
    bool lossUndone() const { return undidLoss; }

    /// Scores the win of this try and records it in `store`.
    PuzzleWin RecordWin(engine::Store& store);
    const std::optional<PuzzleWin>& lastWin() const { return last; }

private:
    PuzzleRequest request;
    LevelGrid levelGrid{};
    std::shared_ptr<const engine::Template> board;
    int shortestWin = 0;
    rules::Board start;    ///< the model as the puzzle's board is built
    rules::Board current;  ///< the model after this try's swipes
    std::vector<rules::Board> history;  ///< the model before each swipe still standing, oldest first
    bool undidLoss = false;
    std::optional<PuzzleWin> last;
};

/// The number of the day of a YYYYMMDD date, counted from 1970-01-01 (negative before it).
int64_t DayNumber(int yyyymmdd);

}  // namespace game
