// Several runs of the real game on one data folder at once: none stops answering or reports the store
// busy, and the store ends holding the sum of what each run counted.
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/core/Log.h"
#include "engine/store/Database.h"
#include "engine/store/DataDir.h"
#include "engine/store/Store.h"
#include "game/core/PlayerPreferences.h"
#include "tests/play/support/AppRun.h"

namespace {

class SharedStoreTest : public ::testing::Test, protected play::AppRun {
protected:
    /// Starts `pourball --headless --data-dir DIR/data ARGUMENTS` once per entry, all at once, and waits
    /// for every one; answers what each printed and exited with.
    struct Ran {
        std::string out, errors;
        int code = -1;
    };
    std::vector<Ran> RunTogether(const std::vector<std::string>& arguments) {
        std::string command;
        for (size_t i = 0; i < arguments.size(); ++i) {
            const std::string n = std::to_string(i);
            command += "(" + std::string(POURBALL_APP) + " --headless --data-dir " + (dir / "data").string() + " " +
                       arguments[i] + " > " + (dir / ("out" + n)).string() + " 2> " + (dir / ("err" + n)).string() +
                       "; echo $? > " + (dir / ("code" + n)).string() + ") & ";
        }
        EXPECT_EQ(std::system((command + "wait").c_str()), 0);
        std::vector<Ran> ran;
        for (size_t i = 0; i < arguments.size(); ++i) {
            const std::string n = std::to_string(i);
            ran.push_back({Read(dir / ("out" + n)), Read(dir / ("err" + n)), std::stoi("0" + Read(dir / ("code" + n)))});
        }
        return ran;
    }
    int Stored(std::string_view key) {
        engine::Log log;
        log.SetEcho(false);
        auto db = engine::Database::Open(dir / "data" / engine::kProgressFileName, log);
        return engine::Store(*db).GetInt(key, 0);
    }
};

TEST_F(SharedStoreTest, BotsPlayingAtOnceAddUpTheirCoinsAndCounts) {
    constexpr int kRuns = 4;
    std::vector<std::string> arguments;
    for (int i = 0; i < kRuns; ++i) arguments.push_back("--bot 40 --bot-mistakes 0.2 --seed " + std::to_string(i + 3));
    int won = 0, lost = 0, coins = 0;
    for (const Ran& run : RunTogether(arguments)) {
        EXPECT_EQ(run.code, 0) << run.out << run.errors;
        EXPECT_EQ(run.errors, "") << "no warning or error in the log";
        std::smatch m;
        ASSERT_TRUE(std::regex_search(run.out, m, std::regex(R"(levels won (\d+), lost (\d+), restarted \d+, coins (\d+))")))
            << run.out;
        won += std::stoi(m[1]);
        lost += std::stoi(m[2]);
        coins += std::stoi(m[3]);
    }
    ASSERT_GT(coins, 0);
    EXPECT_EQ(Stored(game::PlayerPreferences::COIN), coins);
    EXPECT_EQ(Stored(game::PlayerPreferences::WIN_COUNT), won);
    EXPECT_EQ(Stored(game::PlayerPreferences::LOSE_COUNT), lost);
    EXPECT_EQ(Stored(game::PlayerPreferences::LAUNCH_COUNT), kRuns);
}

TEST_F(SharedStoreTest, TwelveLaunchesAtOnceAreTwelveLaunches) {
    const std::vector<std::string> arguments(12, "--frames 2");
    for (const Ran& run : RunTogether(arguments)) EXPECT_EQ(run.code, 0) << run.errors;
    EXPECT_EQ(Stored(game::PlayerPreferences::LAUNCH_COUNT), 12);
    for (const Ran& run : RunTogether(arguments)) EXPECT_EQ(run.code, 0) << run.errors;
    EXPECT_EQ(Stored(game::PlayerPreferences::LAUNCH_COUNT), 24);
}

}  // namespace
