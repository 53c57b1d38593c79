// The bot soak: 200 levels with mistakes through the real input path, then the store must hold one level
// more than the wins and every coin the sessions collected.
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <gtest/gtest.h>
#include "game/core/GameHost.h"
#include "game/core/PlayerPreferences.h"
#include "tests/support/SourceContent.h"
#include "tests/support/TempDir.h"

namespace {

// Runs the real program with a fixed seed, reads the totals it prints, then opens the data folder
// it left behind and compares the stored values with those totals.
TEST(Bot, TwoHundredLevelsWithMistakesKeepTheStoreTrue) {
    testing_support::TempDir dir;
    // Output and errors go to separate files, so that the error text can be required to be empty
    // while the summary is searched for in the output.
    const std::string command = std::string(POURBALL_APP) + " --headless --bot 200 --bot-mistakes 0.2 --seed 7 --data-dir " +
                                (dir / "data").string() + " > " + (dir / "out.txt").string() + " 2> " +
                                (dir / "errors.txt").string();
    const int status = std::system(command.c_str());
    auto read = [&](const char* name) {
        std::stringstream text;
        text << std::ifstream(dir / name).rdbuf();
        return text.str();
    };
    const std::string out = read("out.txt"), errors = read("errors.txt");
    // std::system returns a wait status, not the exit code. It must show a normal exit before the
    // code is extracted from it.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out << errors;
    EXPECT_EQ(errors, "") << "no warning or error in the log";

    // The matches point into `out`, so that string has to stay alive and unchanged while m is
    // read.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m,
                                  std::regex(R"(levels won (\d+), lost (\d+), restarted (\d+), coins (\d+); out of step (\d+), log errors (\d+))")))
        << out;
    const int won = std::stoi(m[1]), lost = std::stoi(m[2]), restarted = std::stoi(m[3]), coins = std::stoi(m[4]);
    // Each level played ends in exactly one of the three ways.
    EXPECT_EQ(won + lost + restarted, 200);
    EXPECT_GT(won, 0);
    EXPECT_GT(lost, 0) << "the mistakes lose levels";
    EXPECT_EQ(m[5], "0") << "the game and the model never disagreed";
    EXPECT_EQ(m[6], "0");

    game::GameConfig config;
    config.dataDir = dir / "data";
    config.contentDir = testing_support::SourceContentDir();
    // A new host on the same data folder reads what the finished run saved.
    game::GameHost afterwards(std::move(config));
    // The stored level begins at 1 and moves up by one with each win, so 150 wins would leave 151.
    // Lost and restarted levels do not move it.
    EXPECT_EQ(afterwards.store().GetInt(game::PlayerPreferences::LEVEL, 0), 1 + won);
    EXPECT_EQ(afterwards.store().GetInt(game::PlayerPreferences::COIN, 0), coins);
    EXPECT_EQ(afterwards.store().GetInt(game::PlayerPreferences::WIN_COUNT, 0), won);
    EXPECT_EQ(afterwards.store().GetInt(game::PlayerPreferences::LOSE_COUNT, 0), lost);
}

}  // namespace
