#include "engine/store/Database.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/store/Store.h"
#include "engine/store/StoreError.h"
#include "tests/support/PlainUser.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Database;
using engine::Store;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<fs::path> AsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

class DatabaseTest : public ::testing::Test {
protected:
    DatabaseTest() {
        log.SetEcho(false);
        bus.Subscribe([this](const engine::TraceEvent& e) {
            if (e.kind == "log") logLines.push_back(e.data.dump());
        });
    }

    // A real database of several pages, closed so that everything is in the main file.
    void MakeRealDatabase() {
        auto db = Database::Open(file, log);
        Store store(*db);
        for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'x'));
    }

    // Stores level 3, copies the file, plays on to `lastLevel` and puts the copy back beside the log that
    // play left (as a kill leaves it). Answers the log's bytes.
    std::string PutBackAnOlderCopyBesideItsLog(int lastLevel) {
        {
            auto db = Database::Open(file, log);
            Store(*db).SetInt("level", 3);
        }
        const std::string copy = ReadBytes(file);
        std::string wal;
        {
            auto db = Database::Open(file, log);
            Store store(*db);
            for (int level = 4; level <= lastLevel; ++level) store.SetInt("level", level);
            wal = ReadBytes(file.string() + "-wal");
        }
        WriteBytes(file, copy);
        WriteBytes(file.string() + "-wal", wal);
        logLines.clear();
        return wal;
    }

    // The damaged file is kept byte for byte under its new name, and a fresh, usable store replaces it.
    void ExpectRecovered(const std::string& damaged, const std::string& verdict = "is damaged") {
        auto db = Database::Open(file, log);
        const fs::path aside = db->movedAside();
        ASSERT_FALSE(aside.empty());
        EXPECT_TRUE(std::regex_match(aside.filename().string(),
                                     std::regex(R"(progress\.db\.corrupt-\d{8}-\d{6})")))
            << aside;
        EXPECT_EQ(ReadBytes(aside), damaged);
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find(verdict), std::string::npos) << logLines[0];
        EXPECT_NE(logLines[0].find(aside.string()), std::string::npos) << logLines[0];

        Store store(*db);
        EXPECT_FALSE(store.HasKey("key1"));
        store.SetInt("coin", 3);
        EXPECT_EQ(store.GetInt("coin", 0), 3);
    }

    testing_support::TempDir dir;
    fs::path file = dir / "progress.db";
    engine::TraceBus bus;
    engine::Log log{&bus};
    std::vector<std::string> logLines;
};

TEST_F(DatabaseTest, CreatesMissingFolders) {
    fs::path nested = dir / "a" / "b" / "progress.db";
    auto db = Database::Open(nested, log);
    EXPECT_TRUE(fs::exists(nested));
    EXPECT_TRUE(db->movedAside().empty());
    EXPECT_TRUE(logLines.empty());
}

TEST_F(DatabaseTest, SoundFileIsKeptAsItIs) {
    MakeRealDatabase();
    auto db = Database::Open(file, log);
    EXPECT_TRUE(db->movedAside().empty());
    EXPECT_TRUE(AsideFiles(dir.path()).empty());
    EXPECT_EQ(Store(*db).GetString("key399", ""), std::string(200, 'x'));
}

// A write-ahead log that cannot be the file's (another page size, or no log at all) is moved aside byte
// for byte before the file is opened, and the file is read as it is.
TEST_F(DatabaseTest, AWriteAheadLogThatIsNotTheFilesIsKeptAsideAndTheFileReadAsItIs) {
    // A log of a database with larger pages, copied while its connection still holds it open.
    const fs::path other = dir / "other.db";
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "PRAGMA page_size=8192; PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; "
                                   "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID; "
                                   "INSERT INTO kv VALUES ('level', 70);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const std::string largerPages = ReadBytes(other.string() + "-wal");
    sqlite3_close(writer);
    ASSERT_GT(largerPages.size(), 32u);

    for (const auto& [wal, fault] : {std::pair{largerPages, std::string("its pages are 8192 bytes, the file's 4096")},
                                     std::pair{std::string(64, 'w'), std::string("it is not a write-ahead log")}}) {
        SCOPED_TRACE(fault);
        {
            auto db = Database::Open(file, log);
            Store(*db).SetInt("level", 3);
        }
        const std::string main = ReadBytes(file);
        WriteBytes(file.string() + "-wal", wal);
        logLines.clear();
        {
            auto db = Database::Open(file, log);
            EXPECT_TRUE(db->movedAside().empty());
            EXPECT_EQ(Store(*db).GetInt("level", 0), 3);
        }
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find(fault), std::string::npos) << logLines[0];
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (entry.path().filename().string().rfind("progress.db-wal.corrupt-", 0) == 0) kept.push_back(entry.path());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadBytes(kept[0]), wal);
        // Past its header page, which carries the opening's epoch.
        EXPECT_EQ(ReadBytes(file).substr(4096), main.substr(4096)) << "the file is read as it is";
        EXPECT_NE(logLines[0].find(kept[0].string()), std::string::npos) << logLines[0];
        fs::remove(kept[0]);
    }
}

// A backup put back: a store at level 3 is copied, played on with its write-ahead log left behind (as a
// kill leaves it), and the old copy put back beside that log. The log is kept aside and the copy's values
// played, also when the log was started over by a checkpoint during play.
TEST_F(DatabaseTest, ALogBesideAFilePutBackFromAnOlderCopyIsKeptAsideAndTheCopyPlayed) {
    for (const int lastLevel : {70, 1200}) {
        SCOPED_TRACE(lastLevel);
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove(entry.path());
        const std::string wal = PutBackAnOlderCopyBesideItsLog(lastLevel);
        ASSERT_FALSE(wal.empty());
        {
            auto db = Database::Open(file, log);
            EXPECT_TRUE(db->movedAside().empty());
            Store store(*db);
            EXPECT_EQ(store.GetInt("level", 0), 3);
            store.SetInt("level", 4);
        }
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find("made on another state of the file"), std::string::npos) << logLines[0];
        const auto kept = AsideFiles(dir.path());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_TRUE(kept[0].filename().string().rfind("progress.db-wal.corrupt-", 0) == 0) << kept[0];
        EXPECT_EQ(ReadBytes(kept[0]), wal);
        EXPECT_NE(logLines[0].find(kept[0].string()), std::string::npos) << logLines[0];
        EXPECT_EQ(Store(*Database::Open(file, log)).GetInt("level", 0), 4) << "the store goes on from the copy";
    }
}

// Such a log in a folder the player may not write stays where it is, and the copy is played from as it
// stands, without the log; nothing is written.
TEST_F(DatabaseTest, ALogNotTheFilesInAFolderThatMayNotBeWrittenStaysAndTheCopyIsPlayed) {
    std::string why;
    const auto user = testing_support::PlainUser::Find(why);
    if (!user) GTEST_SKIP() << why;
    const std::string wal = PutBackAnOlderCopyBesideItsLog(70);
    const std::string main = ReadBytes(file);
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    const int result = user->Run([&] {
        try {
            auto db = Database::Open(file, log);
            if (!db->readOnly() || !db->movedAside().empty()) return 1;
            if (Store(*db).GetInt("level", 0) != 3) return 2;
            if (logLines.size() != 2 || logLines[0].find("made on another state of the file") == std::string::npos ||
                logLines[0].find("it cannot be moved aside") == std::string::npos ||
                logLines[1].find("progress will not be saved") == std::string::npos)
                return 3;
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 4;
        }
    });
    fs::permissions(dir.path(), fs::perms::owner_all);
    if (result == 125) GTEST_SKIP() << "cannot run as user " << user->uid;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadBytes(file), main);
    EXPECT_EQ(ReadBytes(file.string() + "-wal"), wal);
    EXPECT_TRUE(AsideFiles(dir.path()).empty());
}

// The file's own log, as a kill leaves it, is replayed; so is the log of a store that kept no epochs.
TEST_F(DatabaseTest, TheFilesOwnLogIsReplayedWithNothingKeptAside) {
    for (const bool withEpochs : {true, false}) {
        SCOPED_TRACE(withEpochs ? "this store's file" : "a file of a store that kept no epochs");
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove(entry.path());
        std::string main, wal;
        if (withEpochs) {
            auto db = Database::Open(file, log);
            Store store(*db);
            for (int level = 1; level <= 70; ++level) store.SetInt("level", level);
            main = ReadBytes(file);
            wal = ReadBytes(file.string() + "-wal");
        } else {
            sqlite3* older = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &older), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(older, "PRAGMA journal_mode=WAL; "
                                          "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID; "
                                          "INSERT INTO kv VALUES ('level', 3); PRAGMA wal_checkpoint(TRUNCATE); "
                                          "UPDATE kv SET value = 70 WHERE key = 'level';",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
            main = ReadBytes(file);
            wal = ReadBytes(file.string() + "-wal");
            sqlite3_close(older);
        }
        ASSERT_FALSE(wal.empty());
        WriteBytes(file, main);
        WriteBytes(file.string() + "-wal", wal);
        logLines.clear();
        EXPECT_EQ(Store(*Database::Open(file, log)).GetInt("level", 0), 70);
        EXPECT_TRUE(logLines.empty()) << logLines[0];
        EXPECT_TRUE(AsideFiles(dir.path()).empty());
    }
}

TEST_F(DatabaseTest, GarbageFileIsMovedAsideWithItsWalAndShm) {
    const std::string garbage = "this is not a database, only some bytes that happen to be here\n";
    WriteBytes(file, garbage);
    WriteBytes(file.string() + "-wal", "stale wal");
    WriteBytes(file.string() + "-shm", "stale shm");
    ExpectRecovered(garbage);
    const auto aside = AsideFiles(dir.path());
    ASSERT_EQ(aside.size(), 3u);
    EXPECT_EQ(aside[1].string(), aside[0].string() + "-shm");
    // The SHM is only an index that the check rebuilds; the WAL is kept as it was.
    EXPECT_EQ(aside[2].string(), aside[0].string() + "-wal");
    EXPECT_EQ(ReadBytes(aside[2]), "stale wal");
}

TEST_F(DatabaseTest, TruncatedDatabaseIsMovedAside) {
    MakeRealDatabase();
    std::string bytes = ReadBytes(file);
    ASSERT_GT(bytes.size(), 16u * 4096u);
    bytes.resize(bytes.size() / 2);
    WriteBytes(file, bytes);
    ExpectRecovered(bytes);
}

TEST_F(DatabaseTest, DamagedPagesAreMovedAside) {
    MakeRealDatabase();
    std::string bytes = ReadBytes(file);
    // Scribble over the header of a page in the middle: the file header still looks right, so only the
    // integrity check finds it.
    for (size_t i = 8 * 4096; i < 8 * 4096 + 64; ++i) bytes[i] = '\x5a';
    WriteBytes(file, bytes);
    ExpectRecovered(bytes);
}

TEST_F(DatabaseTest, FileLockedByAnotherProcessIsNotMovedAside) {
    MakeRealDatabase();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // Exclusive locking mode keeps the lock from the first write until the connection closes.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    EXPECT_THROW(Database::Open(file, log), engine::StoreError);
    sqlite3_close(other);
    EXPECT_TRUE(AsideFiles(dir.path()).empty());
    EXPECT_TRUE(logLines.empty());
    EXPECT_TRUE(Database::Open(file, log)->movedAside().empty());
}

TEST_F(DatabaseTest, SecondDamageInTheSameSecondKeepsBothFiles) {
    WriteBytes(file, std::string(1024, '\x01'));
    Database::Open(file, log);
    WriteBytes(file, std::string(1024, '\x02'));
    Database::Open(file, log);
    // Either two names in one second, or two seconds apart: two files kept, each with its own bytes.
    const auto aside = AsideFiles(dir.path());
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_NE(ReadBytes(aside[0]), ReadBytes(aside[1]));
}

// A sound SQLite file that another program made (here in its default rollback-journal mode, which a
// writing connection would change) is not written into: it is kept whole, and a fresh store started.
TEST_F(DatabaseTest, AnotherProgramsDatabaseIsMovedAsideWhole) {
    const struct {
        const char* sql;
        const char* fault;
    } cases[] = {
        {"CREATE TABLE kv (a, b); INSERT INTO kv VALUES (1, 2);",
         R"(table \"kv\" has the columns (a, b), not (key, value))"},
        {"CREATE TABLE t (x); CREATE VIEW kv AS SELECT x AS key, x AS value FROM t;",
         R"(\"kv\" is a view, not a table)"},
        {"CREATE TABLE photos (id INTEGER PRIMARY KEY, data BLOB);", R"(it holds the table \"photos\")"},
        {"CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID; "
         "CREATE TABLE analytics (id, time);",
         R"(table \"analytics\" has the columns (id, time), not (id, time, event, level, completed, score))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove(entry.path());
        logLines.clear();
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        ExpectRecovered(ReadBytes(file), "is not a progress store");
        EXPECT_NE(logLines[0].find(c.fault), std::string::npos) << logLines[0];
    }
}

// A file the user may read but not write is not damaged: the run plays from its values, keeps its
// changes in memory, says once that nothing will be saved, and leaves every byte of the file as it was.
TEST_F(DatabaseTest, ReadOnlyFileIsPlayedFromMemoryAndLeftAsItIs) {
    std::string why;
    const auto user = testing_support::PlainUser::Find(why);
    if (!user) GTEST_SKIP() << why;
    MakeRealDatabase();
    const std::string before = ReadBytes(file);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);

    // Each check failing gives its own exit code.
    const int result = user->Run([&] {
        try {
            auto db = Database::Open(file, log);
            if (!db->readOnly() || !db->movedAside().empty()) return 1;
            Store store(*db);
            if (store.GetString("key399", "") != std::string(200, 'x')) return 2;
            store.SetInt("coin", 7);
            store.SetString("key1", "changed");
            if (store.GetInt("coin", 0) != 7 || store.GetString("key1", "") != "changed") return 3;
            if (logLines.size() != 1 || logLines[0].find("progress will not be saved") == std::string::npos)
                return 4;
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 5;
        }
    });
    if (result == 125) GTEST_SKIP() << "cannot run as user " << user->uid;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_TRUE(AsideFiles(dir.path()).empty());
}

}  // namespace
