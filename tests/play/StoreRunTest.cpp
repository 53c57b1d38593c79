// The progress store as the real executable meets it: a file it may not write, a database some other
// program made, and the trace that holds what the store said at start-up.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include "engine/core/Log.h"
#include "engine/store/Database.h"
#include "engine/store/DataDir.h"
#include "engine/store/Store.h"
#include "tests/play/support/AppRun.h"
#include "tests/play/support/ResultScript.h"
#include "tests/support/PlainUser.h"
#include "tests/support/SmallDisk.h"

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
// the level stored in it, whether the file itself or only its folder (where the WAL would go) is closed.
TEST_F(StoreRunTest, AReadOnlyStoreIsPlayedFromAndKeptAsItIs) {
    std::string why;
    const auto user = testing_support::PlainUser::Find(why);
    if (!user) GTEST_SKIP() << why;
    const auto readable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec;
    for (const bool fileWritable : {false, true}) {
        SCOPED_TRACE(fileWritable ? "the file may be written, its folder not" : "neither may be written");
        fs::permissions(dir.path(), fs::perms::all);
        fs::remove_all(progress.parent_path());
        {
            engine::Log log;
            log.SetEcho(false);
            auto db = engine::Database::Open(progress, log);
            engine::Store store(*db);
            store.SetInt("level", 3);
            store.SetInt("launch_count", 4);
        }
        const std::string before = Read(progress);
        fs::permissions(progress, fileWritable ? fs::perms::all
                                               : fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        fs::permissions(progress.parent_path(), readable);
        fs::permissions(dir.path(), readable);
        // The run's own output goes to a folder anyone may write.
        const fs::path out = dir / "out";
        fs::create_directories(out);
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
    fs::permissions(dir.path(), fs::perms::all);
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

// A store at level 3 is copied, played on to level 7 with its write-ahead log left behind, and the copy
// put back beside that log: the run plays level 3, and the log is kept aside byte for byte, named in the
// trace.
TEST_F(StoreRunTest, ALogBesideAStorePutBackFromAnOlderCopyIsSetAsideAndTheCopyPlayed) {
    engine::Log log;
    log.SetEcho(false);
    {
        auto db = engine::Database::Open(progress, log);
        engine::Store(*db).SetInt("level", 3);
    }
    const std::string copy = Read(progress);
    std::string wal;
    {
        auto db = engine::Database::Open(progress, log);
        engine::Store store(*db);
        for (int level = 4; level <= 7; ++level) store.SetInt("level", level);
        wal = Read(progress.string() + "-wal");
    }
    std::ofstream(progress, std::ios::binary | std::ios::trunc) << copy;
    std::ofstream(progress.string() + "-wal", std::ios::binary | std::ios::trunc) << wal;
    const fs::path trace = dir / "trace.jsonl";
    ASSERT_EQ(Launch("--seconds 1 --trace " + trace.string()), 0) << errors;

    const auto lines = Trace(trace);
    EXPECT_TRUE(Created(lines, "Level3"));
    EXPECT_FALSE(Created(lines, "Level7"));
    const auto said = LogLines(lines, "made on another state of the file");
    ASSERT_EQ(said.size(), 1u);
    const std::string marker = "it was moved to ";
    const auto at = said[0].find(marker);
    ASSERT_NE(at, std::string::npos) << said[0];
    const fs::path aside = said[0].substr(at + marker.size(), said[0].find(" and the file") - at - marker.size());
    EXPECT_EQ(Read(aside), wal);
}

// An output that names the store, one of its side files, or anything else in the data folder (also
// through a link) is refused before the first frame, and the store keeps every byte.
TEST_F(StoreRunTest, AnOutputInTheDataFolderIsRefusedAndTheStoreKept) {
    {
        engine::Log log;
        log.SetEcho(false);
        auto db = engine::Database::Open(progress, log);
        engine::Store(*db).SetInt("level", 5);
    }
    const std::string before = Read(progress);
    const fs::path data = progress.parent_path();
    fs::create_symlink(data, dir / "link");
    for (const char* flag : {"--trace", "--screenshot"}) {
        for (const fs::path& target : {progress, fs::path(progress.string() + "-wal"), data / "new.txt",
                                       dir / "link" / engine::kProgressFileName, data / "." / "sub" / ".." / "x"}) {
            SCOPED_TRACE(std::string(flag) + " " + target.string());
            ASSERT_EQ(Launch(std::string("--frames 1 ") + flag + " " + target.string()), 2) << errors;
            EXPECT_EQ(errors.substr(0, errors.find('\n')),
                      "pourball: " + target.string() + ": " + flag + " would write into the data folder " +
                          data.string() + ", where progress is kept; choose a file outside it");
            EXPECT_EQ(Read(progress), before);
            EXPECT_FALSE(fs::exists(data / "new.txt"));
        }
    }
    // Beside the folder is not in it.
    EXPECT_EQ(Launch("--frames 1 --trace " + (dir / "data.jsonl").string()), 0) << errors;
}

// A store reached through a link, in a folder the player may not write, is judged by the file the link
// leads to: that file and its folder may be written, so the run saves into it.
TEST_F(StoreRunTest, ALinkedStoreIsJudgedByTheFileItLeadsTo) {
    std::string why;
    const auto user = testing_support::PlainUser::Find(why);
    if (!user) GTEST_SKIP() << why;
    const fs::path real = dir / "real" / engine::kProgressFileName, links = dir / "links";
    {
        engine::Log log;
        log.SetEcho(false);
        auto db = engine::Database::Open(real, log);
        engine::Store(*db).SetInt("level", 3);
    }
    fs::create_directory(links);
    fs::create_symlink(real, links / engine::kProgressFileName);
    fs::permissions(real.parent_path(), fs::perms::all);
    fs::permissions(real, fs::perms::all);
    fs::permissions(links, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir.path(), fs::perms::all);
    const fs::path out = dir / "out";
    fs::create_directory(out);
    fs::permissions(out, fs::perms::all);
    const std::string command = std::string(POURBALL_APP) + " --headless --seconds 1 --data-dir " + links.string() +
                                " --trace " + (out / "trace.jsonl").string() + " 2> " + (out / "errors.txt").string();
    const int result = user->Run([&] { return std::system(command.c_str()) == 0 ? 0 : 1; });
    if (result == 125) GTEST_SKIP() << "cannot run as user " << user->uid;
    ASSERT_EQ(result, 0) << Read(out / "errors.txt");

    const auto trace = Trace(out / "trace.jsonl");
    EXPECT_TRUE(Created(trace, "Level3"));
    EXPECT_TRUE(LogLines(trace, "will not be saved").empty());
    EXPECT_TRUE(LogLines(trace, "moved to").empty());
    engine::Log log;
    log.SetEcho(false);
    auto db = engine::Database::Open(real, log);
    EXPECT_EQ(engine::Store(*db).GetInt("launch_count", 0), 1) << "the run's launch is in the file";
    EXPECT_TRUE(fs::is_symlink(links / engine::kProgressFileName));
}

// A disk with no room at start: the game plays its levels from the store as it is, says once that
// progress will not be saved, moves nothing aside, and ends normally.
TEST_F(StoreRunTest, AFullDiskAtStartIsPlayedFromAndNothingMovedAside) {
    std::string why;
    auto disk = testing_support::SmallDisk::Mount(size_t{256} << 10, why);
    if (!disk) GTEST_SKIP() << why;
    const fs::path data = disk->root() / "data";
    {
        engine::Log log;
        log.SetEcho(false);
        auto db = engine::Database::Open(data / engine::kProgressFileName, log);
        engine::Store(*db).SetInt("level", 3);
    }
    disk->Fill();
    const fs::path trace = dir / "trace.jsonl";
    const std::string command = std::string(POURBALL_APP) + " --headless --seconds 1 --data-dir " + data.string() +
                                " --trace " + trace.string() + " 2> " + (dir / "errors.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0) << Read(dir / "errors.txt");
    const auto lines = Trace(trace);
    EXPECT_TRUE(Created(lines, "Level3"));
    EXPECT_EQ(LogLines(lines, "progress will not be saved").size(), 1u);
    EXPECT_TRUE(LogLines(lines, "moved to").empty());
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const Json& e) { return e["kind"] == "ui.state"; }))
        << "the game shows its screens";
}

// The disk fills up while a level is played: the failed write is named once, the game goes on to the
// next level with its progress in memory, and the run exits 1 saying so. The room left is raised a page
// at a time until the start-up writes fit and one made in play does not.
TEST_F(StoreRunTest, AWriteThatFailsDuringPlayIsNamedOnceAndTheGameGoesOn) {
    std::string why;
    auto disk = testing_support::SmallDisk::Mount(size_t{512} << 10, why);
    if (!disk) GTEST_SKIP() << why;
    const fs::path boards = play::OneSwipeContent(dir / "boards"), data = disk->root() / "data";
    constexpr double kSeconds = 16;
    const std::string script = Write("win.jsonl", play::ResultScript(1, true, play::ResultButton(true), kSeconds));
    const fs::path trace = dir / "trace.jsonl";
    for (size_t room = 0; room <= size_t{256} << 10; room += 4096) {
        SCOPED_TRACE(fmt::format("{} KiB left", room >> 10));
        disk->Free();
        fs::remove_all(data);
        fs::create_directories(data);
        disk->Fill(room);
        const std::string command = fmt::format(
            "{} --headless --seconds {} --data-dir {} --content {} --script {} --trace {} > /dev/null 2> {}", POURBALL_APP,
            kSeconds, data.string(), boards.string(), script, trace.string(), (dir / "errors.txt").string());
        const int status = std::system(command.c_str());
        const auto lines = Trace(trace);
        if (!LogLines(lines, "will not be saved").empty()) continue;  // no room even to start
        const auto failed = std::find_if(lines.begin(), lines.end(), [](const Json& e) {
            return e["kind"] == "log" && e["message"].get<std::string>().find("progress cannot be saved") != std::string::npos;
        });
        ASSERT_NE(failed, lines.end()) << "every write fitted";
        // The launch is the run's first write; one that fails there fails at start, not in play.
        const auto launched = std::find_if(lines.begin(), lines.end(), [](const Json& e) {
            return e["kind"] == "store" && e["key"] == "launch_count";
        });
        if (launched == lines.end() || failed < launched) continue;

        EXPECT_EQ(LogLines(lines, "progress cannot be saved").size(), 1u) << "named once";
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const Json& e) { return e["kind"] == "store.failed"; }), 1)
            << "shown once";
        // On to the next level: the win counted in memory, the menu shown, level 2's board built.
        const auto won = std::find_if(failed, lines.end(), [](const Json& e) {
            return e["kind"] == "store" && e["key"] == "level" && e["value"] == 2;
        });
        ASSERT_NE(won, lines.end()) << "the win was not counted";
        EXPECT_TRUE(std::any_of(won, lines.end(), [](const Json& e) {
            return e["kind"] == "ui.state" && e["state"] == "MainMenu";
        }));
        EXPECT_TRUE(Created({won, lines.end()}, "OneSwipe2"));
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        errors = Read(dir / "errors.txt");
        EXPECT_NE(errors.find("pourball: progress was not saved: "), std::string::npos) << errors;
        EXPECT_NE(errors.find("full"), std::string::npos) << errors;
        EXPECT_TRUE(LogLines(lines, "moved to").empty());
        return;
    }
    FAIL() << "no room left let the start fit and a later write fail";
}

}  // namespace
