// Puzzle files: the same seed gives the same bytes (a table the browser build checks as well), a
// written puzzle reads back as the board it was made from, and a bad grid is named.
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "game/core/PuzzleFile.h"

namespace {

using game::rules::Difficulty;

// Seeds and the digests of their files; the browser build checks the same table (web/tests).
TEST(PuzzleFile, SeedsMakeTheSameBytes) {
    std::ifstream in(std::string(POURBALL_SOURCE_DIR) + "/tests/game/core/puzzle-digests.json");
    const auto table = nlohmann::json::parse(in);
    ASSERT_FALSE(table.empty());
    for (const auto& c : table) {
        const auto difficulty = game::rules::DifficultyNamed(c["difficulty"]);
        ASSERT_TRUE(difficulty) << c.dump();
        EXPECT_EQ(game::PuzzleDigest(c["seed"], *difficulty), c["digest"]) << c.dump();
    }
}

TEST(PuzzleFile, AWrittenPuzzleReadsBackAsItsBoard) {
    const auto p = game::rules::Generate(2, Difficulty::Easy);
    const game::PuzzleFile file = game::ParsePuzzle(game::PuzzleText(p), "puzzle.json");
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j) {
            const bool ball = game::rules::BoardOf(p.layout).BallOn({i, j}) >= 0;
            EXPECT_EQ(file.grid[size_t(i)][size_t(j)], ball ? 1 : 0) << i << "," << j;
        }
    EXPECT_TRUE(game::IsPuzzleText(game::PuzzleText(p)));
    EXPECT_EQ(file.templateText.find("grid"), std::string::npos);
    EXPECT_EQ(file.templateText.find("rating"), std::string::npos);
}

TEST(PuzzleFile, ABadGridIsNamedWithTheFile) {
    struct Case {
        const char* text;
        const char* fault;
    };
    const Case cases[] = {
        {R"({"name": "P", "grid": [[0]]})", "/grid: expected seven rows"},
        {R"({"name": "P"})", "/grid: missing"},
        {R"({"grid": [[0,0,0,0,0,0,0],[0,0,0,0,0,0,0],[0,0,0,0,0,0,0],[0,0,0,0,0,0,0],[0,0,0,0,0,0,0],[0,0,0,0,0,0,0],[0,0,0,"a",0,0,0]]})",
         "row 6, cell 3 is not a whole number"},
        {"[1, 2]", "not a JSON object"},
    };
    for (const Case& c : cases) {
        try {
            game::ParsePuzzle(c.text, "mine.json");
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("mine.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
    }
    EXPECT_FALSE(game::IsPuzzleText(R"({"name": "Level1", "children": []})"));
}

}  // namespace
