#pragma once
// A puzzle on disk: a level template with two more top-level fields, `grid` (seven rows of seven
// numbers in the catalogue's cell code, 1 = a ball) and `rating` (how the generator judged it). The
// game plays the template over the grid; the template parser never sees the two fields.
#include <cstdint>
#include <string>
#include "game/core/Level.h"
#include "game/rules/Generator.h"

namespace engine {
class ResourceStore;
}  // namespace engine

namespace game {

/// A puzzle file of the content ("Puzzles/easy/07"), as its text.
struct PuzzleSource {
    std::string text;
    /// Makes PuzzleSource loadable from ".json" files.
    static void RegisterKind(engine::ResourceStore& store);
};

/// The file text of a generated puzzle: the same bytes for the same puzzle everywhere.
std::string PuzzleText(const rules::Puzzle& puzzle);

struct PuzzleFile {
    std::string templateText;  ///< the file without `grid` and `rating`: a level template
    LevelGrid grid{};
};

/// The 64-bit FNV-1a digest of the file text of the puzzle of `seed` at `difficulty`, in 16 hex digits:
/// builds compare what they generate by it.
std::string PuzzleDigest(uint64_t seed, rules::Difficulty difficulty);

/// True when the JSON text has a top-level `grid`: a puzzle rather than a plain level template.
bool IsPuzzleText(const std::string& text);

/// Reads a puzzle's text; throws std::runtime_error naming `name` and the fault.
PuzzleFile ParsePuzzle(const std::string& text, const std::string& name);

}  // namespace game
