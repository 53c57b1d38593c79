// Puzzle mode through the pourball binary: a scripted win of a puzzle file and of the day's puzzle is
// scored in the trace and the store, and leaves the ladder's keys alone; bad puzzle input is refused.
#include <sstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "game/core/PuzzleFile.h"
#include "game/rules/Generator.h"
#include "tests/play/support/AppRun.h"

namespace {

// Swipes two and a half seconds apart: each move has come to rest before the next.
std::string Script(const std::vector<game::rules::Move>& moves) {
    std::string out;
    for (size_t k = 0; k < moves.size(); ++k)
        out += nlohmann::json{{"t", 1.0 + 2.5 * double(k)},
                              {"event", "swipe"},
                              {"cell", {moves[k].cell.i, moves[k].cell.j}},
                              {"direction", game::rules::DirectionName(moves[k].dir)}}
                   .dump() +
               "\n";
    return out;
}

std::vector<nlohmann::json> Traced(const std::string& file, const std::string& kind) {
    std::istringstream lines(play::AppRun::Read(file));
    std::vector<nlohmann::json> out;
    for (std::string line; std::getline(lines, line);) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("kind", "") == kind) out.push_back(j);
    }
    return out;
}

TEST(PuzzleRun, AScriptedShortestWinOfAFileEarnsThreeStars) {
    play::AppRun run;
    const auto puzzle = game::rules::Generate(3, game::rules::Difficulty::Easy);
    const std::string file = run.Write("mine.json", game::PuzzleText(puzzle));
    const std::string script = run.Write("win.jsonl", Script(puzzle.analysis.moves));
    const std::string trace = (run.dir / "run.jsonl").string();
    ASSERT_EQ(run.Launch("--puzzle " + file + " --script " + script + " --trace " + trace + " --seconds 20"), 0)
        << run.errors;
    const auto wins = Traced(trace, "puzzle.win");
    ASSERT_EQ(wins.size(), 1u);
    EXPECT_EQ(wins[0]["moves"], puzzle.rating.length);
    EXPECT_EQ(wins[0]["best"], puzzle.rating.length);
    EXPECT_EQ(wins[0]["stars"], 3);
    std::vector<std::string> keys;
    for (const auto& write : Traced(trace, "store")) keys.push_back(write["key"]);
    EXPECT_NE(std::find(keys.begin(), keys.end(), "puzzle_mine"), keys.end()) << nlohmann::json(keys).dump();
    for (const char* ladder : {"level", "win_count", "lose_count"})
        EXPECT_EQ(std::find(keys.begin(), keys.end(), ladder), keys.end()) << ladder;
}

TEST(PuzzleRun, TheDayWonGivesItsShareLineAndStreak) {
    play::AppRun run;
    const auto puzzle = game::rules::Generate(*game::rules::DailySeed("2027-01-03"), game::rules::kDailyDifficulty);
    const std::string script = run.Write("win.jsonl", Script(puzzle.analysis.moves));
    const std::string trace = (run.dir / "run.jsonl").string();
    ASSERT_EQ(run.Launch("--daily 2027-01-03 --script " + script + " --trace " + trace + " --seconds 30"), 0)
        << run.errors;
    const auto wins = Traced(trace, "puzzle.win");
    ASSERT_EQ(wins.size(), 1u);
    const std::string n = std::to_string(puzzle.rating.length);
    EXPECT_EQ(wins[0]["share"], "pourball 2027-01-03: " + n + " moves, best " + n + ", 3 stars");
    EXPECT_EQ(wins[0]["streak"], 1);
}

TEST(PuzzleRun, BadPuzzleInputIsRefused) {
    play::AppRun run;
    EXPECT_EQ(run.Launch("--puzzle " + (run.dir / "missing.json").string()), 2);
    EXPECT_NE(run.errors.find("missing.json"), std::string::npos) << run.errors;
    EXPECT_EQ(run.Launch("--daily 2027-02-29"), 2);
    EXPECT_NE(run.errors.find("--daily"), std::string::npos) << run.errors;
    EXPECT_EQ(run.Launch("--daily 2027-01-03 --puzzle x.json"), 2);
    const std::string broken = run.Write("broken.json", R"({"name": "P", "grid": [[1]]})");
    EXPECT_NE(run.Launch("--puzzle " + broken), 0);
    EXPECT_NE(run.errors.find("broken.json: /grid"), std::string::npos) << run.errors;
}

}  // namespace
