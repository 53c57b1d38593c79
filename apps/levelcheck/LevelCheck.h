#pragma once
// What levelcheck does for one level: read its template and ball grid into the rules model, search it
// breadth-first, and, when asked, replay the shortest win through the headless game.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#include "game/rules/Generator.h"
#include "game/rules/Solver.h"

namespace levelcheck {

struct Options {
    bool json = false;
    bool replay = false;
    bool version = false;                             ///< print the version and stop
    std::optional<std::filesystem::path> contentDir;  ///< read before the shipped content
    std::filesystem::path shippedContent;             ///< the shipped content, found at run time
    std::vector<std::string> levels;                  ///< numbers 1 to 10, template files or puzzle files
    /// Write a puzzle to `output` first (and check it): generated from a seed, or the day's.
    std::optional<uint64_t> generate;
    std::optional<std::string> daily;
    /// Write the pack of this difficulty into the folder `output` instead.
    std::optional<game::rules::Difficulty> pack;
    game::rules::Difficulty difficulty = game::rules::Difficulty::Medium;
    std::filesystem::path output;
};

struct ParseResult {
    Options options;
    std::string error;  ///< empty when the command line is sound
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

/// Input that cannot be checked: a bad level argument, a missing or malformed template. The message
/// names the file and, for a malformed one, the JSON pointer of the fault.
struct BadInput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Report {
    std::string level;  ///< as given on the command line
    int slot = 0;
    int balls = 0;
    game::rules::Analysis analysis;
    std::optional<bool> replayWon;  ///< set when replayed
};

/// Throws BadInput.
Report Check(const std::string& level, const Options& options);

/// Writes the puzzle that `options` asks for to `options.output`, whole or not at all; returns the file.
/// Throws BadInput when it cannot be written.
std::string WritePuzzle(const Options& options);

/// The puzzles of a pack: seeds 1 to this, ordered by their rating, easiest first.
constexpr int kPackSize = 30;
/// Writes the pack of `options.pack` as `options.output`/01.json to 30.json; returns the files in order.
std::vector<std::string> WritePack(const Options& options);

std::string Text(const Report& r);
std::string Json(const Report& r);

}  // namespace levelcheck
