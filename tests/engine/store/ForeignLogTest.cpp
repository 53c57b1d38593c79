// Whether a write-ahead log can be its file's, judged from the epochs on the header page: the file's
// alone, and those of the log's transactions. Each log here is written by SQLite itself, each transaction
// setting the header's user version or leaving the header page alone, and the file's header is then given
// the epoch of the row.
#include "engine/store/ForeignLog.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

struct Case {
    const char* what;
    uint32_t fileUserVersion;
    std::vector<std::optional<uint32_t>> transactions;  ///< each one's user version; none: the header page untouched
    bool foreign;
};

// User versions: epoch * 2, plus 1 on the write that started the epoch.
const Case kCases[] = {
    {"a log of a store that kept no epochs, the header page untouched", 0, {std::nullopt, std::nullopt}, false},
    {"a log of a store that kept no epochs, the header page written", 0, {0}, false},
    {"a log of the file's epoch", 4, {4, 4}, false},
    {"the start of the next epoch still in the log", 2, {5, 4}, false},
    {"a file checkpointed part of the way", 4, {5, 4, 7, 6}, false},
    {"a file put back from a copy one epoch older", 2, {4, 4}, true},
    {"a file put back from a copy of a store that kept no epochs", 0, {4}, true},
    {"a log older than the file", 8, {4, 6}, true},
    {"a log that started two epochs after the file", 2, {7}, true},
};

TEST(ForeignLog, ALogIsTheFilesWhenItsTransactionsWereMadeOnTheFilesEpoch) {
    testing_support::TempDir dir;
    const fs::path file = dir / "progress.db", wal = file.string() + "-wal";
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove(entry.path());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; "
                                   "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID; "
                                   "PRAGMA wal_checkpoint(TRUNCATE);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        for (size_t i = 0; i < c.transactions.size(); ++i) {
            const auto& version = c.transactions[i];
            const std::string sql = fmt::format("BEGIN; {} INSERT OR REPLACE INTO kv VALUES ('level', {}); COMMIT;",
                                                version ? fmt::format("PRAGMA user_version = {};", *version) : "", i);
            ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        }
        std::string main = ReadBytes(file);
        const std::string log = ReadBytes(wal);
        sqlite3_close(db);
        ASSERT_GT(main.size(), 64u);
        for (int i = 0; i < 4; ++i) main[60 + i] = static_cast<char>(c.fileUserVersion >> (24 - 8 * i));
        WriteBytes(file, main);
        WriteBytes(wal, log);

        const std::string verdict = engine::ForeignLog(file);
        if (c.foreign) EXPECT_NE(verdict.find("made on another state of the file"), std::string::npos) << verdict;
        else EXPECT_EQ(verdict, "");
    }
}

}  // namespace
