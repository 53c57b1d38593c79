#include "apps/levelcheck/LevelCheck.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include "apps/levelcheck/BoardDriver.h"
#include "engine/assets/AssetError.h"
#include "game/core/GameHost.h"
#include "game/core/GamePlayManager.h"
#include "game/core/LevelBoard.h"
#include "game/core/PuzzleFile.h"
#include "game/rules/Swipe.h"
#include "game/ui/GUIManager.h"
#include "game/ui/UIState.h"
#include "game/util/WholeFile.h"

namespace levelcheck {

namespace {

// These limits bound the waits of a replay: for the main menu, for each move and for the success
// panel. A wait ends sooner when its condition holds.
constexpr double kStartSeconds = 5;
constexpr double kMoveSeconds = 6;
constexpr double kPanelSeconds = 10;

// A folder of its own under the temporary directory, gone with everything in it at scope exit.
class Scratch {
public:
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "levelcheck-XXXXXX").string();
        // mkdtemp creates the folder and writes its real name over the X's in place, so the
        // pattern is the path from here on.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
        folder = pattern;
    }
    ~Scratch() {
        // The overload with an error code keeps a folder that cannot be removed from throwing out
        // of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // A copy would name the same folder, and the first of the two to go would delete it under the
    // other.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const std::filesystem::path& path() const { return folder; }

private:
    std::filesystem::path folder;
};

std::optional<int> SlotNumber(std::string_view text) {
    int n = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be the number: "7" gives 7, while "7a" stops before the end, "" does not
    // parse and "11" is out of range, so these three give nothing.
    if (ec != std::errc() || ptr != text.data() + text.size() || n < 1 || n > 10) return std::nullopt;
    return n;
}

// Where a level's template comes from: the content (with the designer's folder before it), or a file
// that stands in for the template of the slot its name gives.
// A puzzle file stands in for the template of the slot it is played in, over its own grid.
struct Source {
    int slot = 0;
    std::optional<std::filesystem::path> file;
    std::optional<game::PuzzleFile> puzzle;
};

constexpr int kPuzzleSlot = 2;
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

std::string ReadText(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxFileBytes) throw BadInput(file.string() + ": cannot be read, or longer than 1 MiB");
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    if (!in.read(text.data(), std::streamsize(size))) throw BadInput(file.string() + ": cannot be read");
    return text;
}

Source SourceOf(const std::string& level) {
    if (auto n = SlotNumber(level)) return {*n, std::nullopt, std::nullopt};
    const std::filesystem::path file(level);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) throw BadInput(level + ": no such level (1 to 10) or file");
    if (const std::string text = ReadText(file); game::IsPuzzleText(text)) {
        try {
            return {kPuzzleSlot, file, game::ParsePuzzle(text, level)};
        } catch (const std::runtime_error& e) {
            throw BadInput(e.what());
        }
    }
    const std::string stem = file.stem().string();
    std::optional<int> n;
    if (stem.rfind("Level", 0) == 0 && file.extension() == ".json") n = SlotNumber(stem.substr(5));
    if (!n) throw BadInput(level + ": cannot tell which level it is; name it Level1.json to Level10.json");
    return {*n, file, std::nullopt};
}

game::GameConfig Config(const Options& options, const Source& source, const std::filesystem::path& dataDir,
                        const std::filesystem::path& overlay) {
    game::GameConfig config;
    config.dataDir = dataDir;
    config.contentDir = options.shippedContent;
    if (options.contentDir) config.contentOverlays.push_back(*options.contentDir);
    // For a plain level number the overlay folder stays empty, so it is left out of the
    // configuration.
    if (source.file) config.contentOverlays.push_back(overlay);
    return config;
}

// Lays the template file out where the game looks for the slot's template.
void PlaceFile(const Source& source, const std::filesystem::path& overlay) {
    if (!source.file) return;
    const auto target = overlay / (game::Level::PrefabOf(source.slot) + ".json");
    std::filesystem::create_directories(target.parent_path());
    if (source.puzzle) std::ofstream(target) << source.puzzle->templateText;
    else std::filesystem::copy_file(*source.file, target);
}

bool Replay(const Options& options, const Source& source, const std::filesystem::path& overlay,
            const std::vector<game::rules::Move>& moves) {
    Scratch data;
    if (source.slot > 1) StoreLevelReached(data.path(), options.shippedContent, source.slot);
    BoardDriver driver(Config(options, source, data.path(), overlay));
    auto& ui = driver.ui();
    if (!driver.RunUntil([&] { return ui.guiActiveState == game::UIState::MainMenu; }, kStartSeconds)) return false;
    if (source.puzzle) driver.BuildBoard(source.puzzle->grid);
    for (const auto& m : moves)
        driver.Play(m, [&] { return driver.gameplay().state != game::SceneState::InGame; }, kMoveSeconds);
    return driver.RunUntil([&] { return ui.guiActiveState == game::UIState::SuccessLevel; }, kPanelSeconds);
}

}  // namespace

std::string Usage() {
    return "usage: levelcheck [--json] [--replay] [--content DIR] LEVEL...\n"
           "       levelcheck --generate SEED [--difficulty easy|medium|hard] -o FILE [--replay] [LEVEL...]\n"
           "       levelcheck --daily YYYY-MM-DD -o FILE [--replay] [LEVEL...]\n"
           "       levelcheck --pack easy|medium|hard -o DIR [--replay]\n"
           "       levelcheck --version\n"
           "  LEVEL          a level number, 1 to 10, or a template file named Level1.json to Level10.json\n"
           "                 (it stands in for that level's template and plays its ball grid), or a puzzle\n"
           "                 file (a template with its own grid)\n"
           "  --generate     write the puzzle of SEED (medium unless --difficulty says) to FILE and check it\n"
           "  --daily        write the day's puzzle to FILE and check it\n"
           "  --pack D -o DIR  write the pack of difficulty D (easy, medium, hard) as DIR/01.json to 30.json,\n"
           "                 easiest first, and check every one\n"
           "  --json         one JSON object a line for each level\n"
           "  --replay       play the shortest win through the headless game and check that it wins\n"
           "  --content DIR  read resources from DIR (laid out as content/) before the shipped ones\n"
           "exit status: 0 every level is solvable (and replays to a win), 1 one is not, 2 bad input\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--version") {
            o.version = true;
            return result;
        } else if (arg == "--json") {
            o.json = true;
        } else if (arg == "--replay") {
            o.replay = true;
        } else if (arg == "--content") {
            if (i + 1 >= args.size() || args[i + 1].empty()) return result.error = "--content needs a folder", result;
            o.contentDir = args[++i];
            std::error_code ec;
            if (!std::filesystem::is_directory(*o.contentDir, ec))
                return result.error = o.contentDir->string() + ": no such folder (--content)", result;
        } else if (arg == "--generate") {
            uint64_t seed = 0;
            const std::string value = i + 1 < args.size() ? args[++i] : "";
            const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
            if (value.empty() || ec != std::errc() || ptr != value.data() + value.size())
                return result.error = fmt::format("--generate needs a seed, a whole number (not '{}')", value), result;
            o.generate = seed;
        } else if (arg == "--daily") {
            const std::string value = i + 1 < args.size() ? args[++i] : "";
            if (!game::rules::DailySeed(value))
                return result.error = fmt::format("--daily needs a date YYYY-MM-DD (not '{}')", value), result;
            o.daily = value;
        } else if (arg == "--difficulty") {
            const std::string value = i + 1 < args.size() ? args[++i] : "";
            const auto d = game::rules::DifficultyNamed(value);
            if (!d) return result.error = fmt::format("--difficulty is easy, medium or hard (not '{}')", value), result;
            o.difficulty = *d;
        } else if (arg == "--pack") {
            const std::string value = i + 1 < args.size() ? args[++i] : "";
            const auto d = game::rules::DifficultyNamed(value);
            if (!d) return result.error = fmt::format("--pack is easy, medium or hard (not '{}')", value), result;
            o.pack = *d;
        } else if (arg == "-o") {
            if (i + 1 >= args.size() || args[i + 1].empty()) return result.error = "-o needs a file", result;
            o.output = args[++i];
        } else if (arg.rfind("--", 0) == 0) {
            return result.error = fmt::format("unknown argument '{}'", arg), result;
        } else {
            o.levels.push_back(arg);
        }
    }
    if (int(o.generate.has_value()) + int(o.daily.has_value()) + int(o.pack.has_value()) > 1)
        return result.error = "--generate, --daily and --pack do not go together", result;
    const bool writes = o.generate || o.daily || o.pack;
    if (writes && o.output.empty()) return result.error = "--generate, --daily and --pack need -o", result;
    if (!writes && !o.output.empty()) return result.error = "-o goes with --generate, --daily or --pack", result;
    if (o.daily && o.difficulty != game::rules::kDailyDifficulty)
        return result.error = "the day's puzzle is always medium", result;
    if (o.levels.empty() && !writes) result.error = "no level given";
    return result;
}

Report Check(const std::string& level, const Options& options) {
    const Source source = SourceOf(level);
    Report r;
    r.level = level;
    r.slot = source.slot;
    Scratch overlay, data;
    PlaceFile(source, overlay.path());
    game::rules::Board board;
    {
        game::GameHost host(Config(options, source, data.path(), overlay.path()));
        try {
            board = source.puzzle ? game::SlotBoard(host.world(), source.slot, source.puzzle->grid)
                                  : game::SlotBoard(host.world(), source.slot);
        } catch (const std::exception& e) {
            // Messages name the content's copy; the designer knows the file by the name they gave.
            std::string message = e.what();
            if (source.file) {
                const std::string copy =
                    (overlay.path() / (game::Level::PrefabOf(source.slot) + ".json")).generic_string();
                for (size_t at; (at = message.find(copy)) != std::string::npos;)
                    message.replace(at, copy.size(), source.file->generic_string());
            }
            throw BadInput(message);
        }
    }
    r.balls = board.ballCount;
    r.analysis = game::rules::Solve(board);
    if (options.replay && r.analysis.solvable) r.replayWon = Replay(options, source, overlay.path(), r.analysis.moves);
    return r;
}

std::string WritePuzzle(const Options& options) {
    const uint64_t seed = options.daily ? *game::rules::DailySeed(*options.daily) : *options.generate;
    const auto difficulty = options.daily ? game::rules::kDailyDifficulty : options.difficulty;
    try {
        game::WriteWhole(options.output, game::PuzzleText(game::rules::Generate(seed, difficulty)));
    } catch (const std::runtime_error& e) {
        throw BadInput(e.what());
    }
    return options.output.string();
}

std::vector<std::string> WritePack(const Options& options) {
    std::vector<game::rules::Puzzle> puzzles;
    for (int seed = 1; seed <= kPackSize; ++seed) puzzles.push_back(game::rules::Generate(uint64_t(seed), *options.pack));
    std::stable_sort(puzzles.begin(), puzzles.end(), [](const auto& a, const auto& b) {
        return game::rules::Easier(a.rating, b.rating);
    });
    std::vector<std::string> files;
    try {
        std::filesystem::create_directories(options.output);
        for (size_t k = 0; k < puzzles.size(); ++k) {
            const auto file = options.output / fmt::format("{:02}.json", k + 1);
            game::WriteWhole(file, game::PuzzleText(puzzles[k]));
            files.push_back(file.string());
        }
    } catch (const std::exception& e) {
        throw BadInput(e.what());
    }
    return files;
}

std::string Text(const Report& r) {
    const auto& a = r.analysis;
    std::string out = fmt::format("level {}: {} balls; ", r.level, r.balls);
    if (a.solvable) {
        out += fmt::format("shortest win {} moves:", a.moves.size());
        for (size_t k = 0; k < a.moves.size(); ++k)
            out += fmt::format("{} [{},{}] {}", k ? "," : "", a.moves[k].cell.i, a.moves[k].cell.j,
                               game::rules::DirectionName(a.moves[k].dir));
    } else {
        // An unfinished search proves nothing, so the level is called unsolvable only when the
        // search was complete.
        out += a.complete ? "unsolvable" : "no win found within the search limit";
    }
    out += fmt::format("; {} states; {} losing first moves; {}", a.states, a.losingFirstMoves,
                       a.lostInOne ? "one wrong move loses" : "no single move loses");
    // The first test asks whether there was a replay, the dereference whether it won.
    if (r.replayWon) out += *r.replayWon ? "; replay: won" : "; replay: NOT won";
    return out;
}

std::string Json(const Report& r) {
    const auto& a = r.analysis;
    nlohmann::json j;
    // "3" is written as the number 3, while "Level3.json" does not parse as a slot number and
    // stays a string.
    if (auto n = SlotNumber(r.level)) j["level"] = *n;
    else j["level"] = r.level;
    j["balls"] = r.balls;
    j["solvable"] = a.solvable;
    // Null keeps an unsolvable level apart from a win of zero moves.
    j["length"] = a.solvable ? nlohmann::json(a.moves.size()) : nlohmann::json(nullptr);
    // Set before the loop so that a level without moves still gets an empty array.
    j["moves"] = nlohmann::json::array();
    for (const auto& m : a.moves)
        j["moves"].push_back({{"cell", {m.cell.i, m.cell.j}}, {"direction", game::rules::DirectionName(m.dir)}});
    j["states"] = a.states;
    j["losing_first_moves"] = a.losingFirstMoves;
    j["lost_in_one"] = a.lostInOne;
    if (r.replayWon) j["replay_won"] = *r.replayWon;
    return j.dump();
}

}  // namespace levelcheck
