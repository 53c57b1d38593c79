#pragma once
// Puzzles made from a seed: a random board of balls, glasses and props is reshaped one prop at a time
// until the solver proves that it plays well, and kept only then. Integers and the project's own random
// source throughout, so a seed makes the same board on every compiler and in the browser.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "game/rules/Board.h"
#include "game/rules/Solver.h"

namespace game::rules {

enum class Difficulty { Easy, Medium, Hard };
const char* DifficultyName(Difficulty d);
std::optional<Difficulty> DifficultyNamed(const std::string& name);

/// The lengths of shortest win a difficulty keeps.
LengthBand BandOf(Difficulty d);

/// Where a glass stands: past `edge`, in line with `lane`.
struct GlassSpot {
    Edge edge = Edge::Far;
    int lane = 0;
    friend bool operator==(GlassSpot, GlassSpot) = default;
};

/// A trigger tile and its one gate, two cells from it towards `toGate`.
struct Trigger {
    Cell tile;
    Direction toGate = Direction::Up;
    Cell gate() const { return Step(Step(tile, toGate), toGate); }
};

/// A board as the generator places it: every prop in a list of its own, so that any one can be taken
/// away. Every cell has its floor block.
struct Layout {
    std::vector<Cell> balls{}, walls{}, traps{}, coins{}, finishes{};
    std::vector<GlassSpot> glasses{};
    std::vector<Trigger> triggers{};
};

/// The rules model of a layout; glasses are named Glass1, Glass2, ... in list order.
Board BoardOf(const Layout& layout);

/// Why a layout is not kept.
enum class Rejection {
    None,
    Unsolvable,        ///< no win (or none within the search limit)
    OutOfBand,         ///< the shortest win is too short or too long for the difficulty
    UnsureMove,        ///< a move of the shortest win depends on timing the rules do not settle
    NoNaturalMistake,  ///< no first move sends a ball straight into its nearest glass and loses by it
    IdleProp,          ///< some ball or prop could be taken away with nothing changed
    OpenLane,          ///< two balls stand in one glass's lane with nothing between them and it
};
const char* RejectionName(Rejection r);

struct Verdict {
    Rejection rejection = Rejection::None;
    Analysis analysis;  ///< of the whole layout, when it was searched
    /// When refused for an idle wall, trap or finish line: the layout without it, which keeps the
    /// shortest win and every losing first move.
    std::optional<Layout> withoutIdle;
};

/// Judges `layout` as a puzzle of `difficulty`. Coins are not judged: they never change a move.
Verdict Judge(const Layout& layout, Difficulty difficulty);

/// The shortest win is checked move by move on the model: every swipe certain, the last one winning.
bool WinIsSure(const Board& board, const std::vector<Move>& moves);
/// Some first move sends a ball, striking nothing, into the glass nearest to it and loses the level.
bool HasNaturalMistake(const Board& board, const Analysis& analysis);
/// Two balls stand in one glass's lane with nothing between them and the glass.
bool HasOpenLane(const Layout& layout);

/// How hard a puzzle plays.
struct Rating {
    int length = 0;            ///< swipes of the shortest win
    size_t states = 0;         ///< boards the solver reached
    int losingFirstMoves = 0;  ///< first moves after which no win can follow
    int firstMoves = 0;        ///< legal first moves
};
/// Easier first: shorter wins, then fewer states, then a smaller share of losing first moves.
bool Easier(const Rating& a, const Rating& b);

struct Puzzle {
    uint64_t seed = 0;
    Difficulty difficulty = Difficulty::Easy;
    Layout layout;
    Analysis analysis;
    Rating rating;
};

/// The puzzle of `seed` at `difficulty`: always the same one for the same two.
Puzzle Generate(uint64_t seed, Difficulty difficulty);

/// The day's puzzle is the medium one of the seed YYYYMMDD of its UTC date.
constexpr Difficulty kDailyDifficulty = Difficulty::Medium;
/// The seed of a date written YYYY-MM-DD (years 2000 to 9999, real days only), or none.
std::optional<uint64_t> DailySeed(const std::string& date);

}  // namespace game::rules
