#pragma once
// Puzzle mode: a run that plays one puzzle (a pack's, a file's or the day's) instead of the ladder. The
// board is the puzzle's template over its grid, built again after every result; a win is scored in stars
// against the solver's shortest win and recorded under the puzzle's own store key (and, for the day's
// puzzle, as a streak of days won in a row). The ladder's level and counts are not touched.
#include <memory>
#include <optional>
#include <string>
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"
#include "game/core/Level.h"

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
    static constexpr const char* kStreakKey = "daily_streak";
    static constexpr const char* kLastDayKey = "daily_last_won";  ///< YYYYMMDD of the last day won

    const std::string& name() const { return request.name; }
    bool chosen() const { return request.chosen; }
    const LevelGrid& grid() const { return levelGrid; }
    const engine::Template& boardTemplate() const { return *board; }
    int shortest() const { return shortestWin; }

    /// A new board: its swipes count from zero.
    void StartTry() { swipes = 0; }
    void CountSwipe() { ++swipes; }
    int swipesThisTry() const { return swipes; }

    /// Scores the win of this try and records it in `store`.
    PuzzleWin RecordWin(engine::Store& store);
    const std::optional<PuzzleWin>& lastWin() const { return last; }

private:
    PuzzleRequest request;
    LevelGrid levelGrid{};
    std::shared_ptr<const engine::Template> board;
    int shortestWin = 0;
    int swipes = 0;
    std::optional<PuzzleWin> last;
};

/// The number of the day of a YYYYMMDD date, counted from 1970-01-01 (negative before it).
int64_t DayNumber(int yyyymmdd);

}  // namespace game
