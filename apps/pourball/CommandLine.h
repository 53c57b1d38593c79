#pragma once
// The pourball command line. Parsing never exits: bad input comes back as an error text for main.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pourball {

struct Options {
    bool headless = false;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    uint64_t seed = 1;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> traceFile;
    std::optional<std::filesystem::path> scriptFile;  ///< timed input, JSON lines
    std::optional<std::filesystem::path> screenshotFile;  ///< PNG of the last frame
    std::optional<bool> fullScreen;  ///< --fullscreen or --windowed: chosen for this run and remembered
    int level = 0;  ///< --level N: open level N on a store in memory, the stored progress untouched
    std::optional<std::filesystem::path> contentDir;  ///< resources read before the shipped ones
    std::optional<std::filesystem::path> puzzleFile;  ///< play this puzzle instead of the ladder
    std::optional<std::string> dailyDate;             ///< play the puzzle of this day, YYYY-MM-DD
    std::optional<int> botLevels;  ///< the bot plays this many levels, then the run ends
    double botMistakes = 0;        ///< probability of a random move instead of the solver's
    bool help = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    std::string error;  ///< empty when the command line is sound
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

}  // namespace pourball
