#include "apps/pourball/PuzzleOption.h"

#include <cctype>
#include <fstream>
#include "game/core/PuzzleFile.h"
#include "game/rules/Generator.h"

namespace pourball {

namespace {

constexpr std::uintmax_t kMaxPuzzleBytes = 1 << 20;

// The store key of a file's puzzle comes from its name, and for a pack's puzzle from its pack too
// ("Puzzles/easy/07.json" is "easy-07"), in letters, digits and dashes only.
std::string NameOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    const bool packed = folder.parent_path().filename() == "Puzzles";
    std::string name = (packed ? folder.filename().string() + "-" : "") + file.stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
    return name;
}

}  // namespace

std::optional<game::PuzzleRequest> PuzzleRequestOf(const Options& o) {
    if (o.dailyDate) {
        game::PuzzleRequest r;
        r.name = *o.dailyDate;
        r.fileName = "the puzzle of " + *o.dailyDate;
        r.text = game::PuzzleText(game::rules::Generate(*game::rules::DailySeed(*o.dailyDate), game::rules::kDailyDifficulty));
        r.daily = true;
        return r;
    }
    if (!o.puzzleFile) return std::nullopt;
    const std::filesystem::path& file = *o.puzzleFile;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) throw PuzzleError(file.string() + ": no such puzzle file");
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxPuzzleBytes) throw PuzzleError(file.string() + ": cannot be read, or longer than 1 MiB");
    std::ifstream in(file, std::ios::binary);
    game::PuzzleRequest r;
    r.text.resize(static_cast<size_t>(size));
    if (!in.read(r.text.data(), std::streamsize(size))) throw PuzzleError(file.string() + ": cannot be read");
    r.name = NameOf(file);
    r.fileName = file.string();
    return r;
}

}  // namespace pourball
