// The progress store as the real executable meets it: a file it may not write, a database some other
// program made, and the trace that holds what the store said at start-up.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include "engine/core/Log.h"
#include "engine/store/Database.h"
#include "engine/store/DataDir.h"
#include "engine/store/Store.h"
#include "tests/play/support/AppRun.h"
#include "tests/support/PlainUser.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kSwipe = "{\"t\": 2, \"event\": \"swipe\", \"cell\": [1, 1], \"direction\": \"Left\"}\n";

class StoreRunTest : public ::testing::Test, protected play::AppRun {
protected:
    fs::path progress = dir / "data" / engine::kProgressFileName;

    std::vector<Json> Trace(const fs::path& file) {
        std::vector<Json> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
        return lines;
    }
    static std::vector<std::string> LogLines(const std::vector<Json>& trace, const std::string& text) {
        std::vector<std::string> found;
        for (const Json& e : trace)
            if (e["kind"] == "log" && e["message"].get<std::string>().find(text) != std::string::npos)
                found.push_back(e["message"]);
        return found;
    }
    static bool Created(const std::vector<Json>& trace, const std::string& name) {
        for (const Json& e : trace)
            if (e["kind"] == "object.created" && e["name"] == name) return true;
        return false;
    }
    static bool Started(const std::vector<Json>& trace, const std::string& level) {
        for (const Json& e : trace)
            if (e["kind"] == "analytics" && e["event"] == "game_started" && e["level"] == level) return true;
        return false;
    }
};

// Run as a user that file permissions apply to: the file keeps every byte, and the run plays on from
// the level stored in it.
TEST_F(StoreRunTest, AReadOnlyStoreIsPlayedFromAndKeptAsItIs) {
    std::string why;
    const auto user = testing_support::PlainUser::Find(why);
    if (!user) GTEST_SKIP() << why;
    {
        engine::Log log;
        log.SetEcho(false);
        auto db = engine::Database::Open(progress, log);
        engine::Store store(*db);
        store.SetInt("level", 3);
        store.SetInt("launch_count", 4);
    }
    const std::string before = Read(progress);
    const auto readable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(progress, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(progress.parent_path(), readable);
    fs::permissions(dir.path(), readable);
    // The run's own output goes to a folder anyone may write.
    const fs::path out = dir / "out";
    fs::create_directory(out);
    fs::permissions(out, fs::perms::all);
    const std::string command = std::string(POURBALL_APP) + " --headless --seconds 1 --data-dir " +
                                progress.parent_path().string() + " --trace " + (out / "trace.jsonl").string() +
                                " 2> " + (out / "errors.txt").string();
    const int result = user->Run([&] { return std::system(command.c_str()) == 0 ? 0 : 1; });
    if (result == 125) GTEST_SKIP() << "cannot run as user " << user->uid;
    ASSERT_EQ(result, 0) << Read(out / "errors.txt");

    EXPECT_EQ(Read(progress), before);
    const auto trace = Trace(out / "trace.jsonl");
    EXPECT_TRUE(Created(trace, "Level3"));
    EXPECT_FALSE(Created(trace, "Level1"));
    EXPECT_EQ(LogLines(trace, "progress will not be saved").size(), 1u);
    // The launch is counted in memory all the same.
    const auto counted = std::find_if(trace.begin(), trace.end(), [](const Json& e) {
        return e["kind"] == "store" && e["key"] == "launch_count";
    });
    ASSERT_NE(counted, trace.end());
    EXPECT_EQ((*counted)["value"], 5);
    EXPECT_TRUE(LogLines(trace, "moved to").empty());
}

// A designer's --level run opens that level's board and leaves the store file as it was: not a byte is
// written, and the stored level does not decide the board.
TEST_F(StoreRunTest, ALevelRunLeavesTheStoredProgressAlone) {
    {
        engine::Log log;
        log.SetEcho(false);
        auto db = engine::Database::Open(progress, log);
        engine::Store store(*db);
        store.SetInt("level", 3);
        store.SetInt("launch_count", 4);
        store.SetInt("reduced_motion", 1);
    }
    const std::string before = Read(progress);
    // A ball of level 7's grid.
    const std::string script = Write("swipe.jsonl", R"({"t": 2, "event": "swipe", "cell": [0, 5], "direction": "Left"})");
    ASSERT_EQ(Launch("--level 7 --seconds 4 --script " + script + " --trace " + (dir / "trace.jsonl").string()), 0)
        << errors;
    EXPECT_EQ(Read(progress), before);
    for (const char* companion : {"-wal", "-journal"}) {
        const fs::path file = progress.string() + companion;
        EXPECT_TRUE(!fs::exists(file) || fs::file_size(file) == 0) << file;
    }
    const auto trace = Trace(dir / "trace.jsonl");
    EXPECT_TRUE(Created(trace, "Level7"));
    EXPECT_FALSE(Created(trace, "Level3"));
    EXPECT_TRUE(Started(trace, "7")) << "the swipe starts level 7";
}

// A database of another program is moved aside byte for byte, the game starts fresh, and the line that
// says so is in the trace, though the store opens before the first frame.
TEST_F(StoreRunTest, AnotherProgramsDatabaseIsSetAsideAndTheTraceSaysSo) {
    fs::create_directories(progress.parent_path());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(progress.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE kv (a, b); INSERT INTO kv VALUES ('level', 9);", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    const std::string foreign = Read(progress);
    const fs::path trace = dir / "trace.jsonl";
    ASSERT_EQ(Launch("--seconds 3 --script " + Write("moves.jsonl", kSwipe) + " --trace " + trace.string()), 0)
        << errors;

    const auto lines = Trace(trace);
    const auto said = LogLines(lines, "is not a progress store");
    ASSERT_EQ(said.size(), 1u);
    const std::string marker = "it was moved to ";
    const auto at = said[0].find(marker);
    ASSERT_NE(at, std::string::npos) << said[0];
    const fs::path aside = said[0].substr(at + marker.size(), said[0].find(" and a fresh") - at - marker.size());
    EXPECT_EQ(Read(aside), foreign);
    EXPECT_TRUE(Started(lines, "1"));
}

}  // namespace
