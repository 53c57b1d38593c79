#include "engine/store/Database.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <system_error>
#include <fmt/format.h>
#include <sqlite3.h>
#include "engine/core/Log.h"
#include "engine/store/Statement.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCompanions[] = {"-wal", "-shm"};

// Durability: WAL with synchronous=NORMAL. A commit has been written into the WAL file (handed to the
// kernel) before the call returns, so it survives the process being killed at any moment; only an OS
// crash or power loss can drop the last few commits, and even then the file stays consistent. FULL would
// add an fsync per write (about six times slower) to cover power loss as well, which saved progress
// does not need. The settings are per connection, so they are applied on every open.
constexpr const char* kSettings = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";

// The last error, as a fault of the file. A file that another process holds locked is not damaged, and
// must not be moved aside under it: that throws instead.
std::string LastError(sqlite3* db) {
    const int code = sqlite3_errcode(db);
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        throw StoreError(
            fmt::format("store: {} is in use by another process", sqlite3_db_filename(db, "main")));
    return sqlite3_errmsg(db);
}

// Empty when the database answers the integrity check with "ok", else what is wrong. The first statement
// is what reads the header, so a file that is not a database fails here too.
std::string Fault(sqlite3* db) {
    try {
        Statement check(db, "PRAGMA integrity_check");
        std::string verdict = check.Step() ? check.ColumnText(0) : "integrity check gave no answer";
        if (verdict == "ok") return "";
        // Keep the log line on one line.
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');
        return verdict;
    } catch (const StoreError&) {
        return LastError(db);
    }
}

struct CloseConnection {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;

Connection OpenConnection(const fs::path& file, int flags, std::string& fault) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    Connection connection(db);
    if (rc == SQLITE_OK) return connection;
    fault = db ? sqlite3_errmsg(db) : "out of memory";
    return nullptr;
}

// Checks the file through a read-only connection first: on a damaged file a writing connection may
// delete the WAL, which is to be kept with it. (A reader still rebuilds the SHM, a mere index of the WAL.)
bool ProbeSound(const fs::path& file, std::string& fault) {
    Connection db = OpenConnection(file, SQLITE_OPEN_READONLY, fault);
    if (!db) return false;
    fault = Fault(db.get());
    return fault.empty();
}

sqlite3* OpenChecked(const fs::path& file, std::string& fault) {
    Connection db = OpenConnection(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, fault);
    if (!db) return nullptr;
    fault = Fault(db.get());
    if (fault.empty() && sqlite3_exec(db.get(), kSettings, nullptr, nullptr, nullptr) != SQLITE_OK)
        fault = LastError(db.get());
    return fault.empty() ? db.release() : nullptr;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", local.tm_year + 1900, local.tm_mon + 1,
                       local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

fs::path AsideName(const fs::path& file) {
    std::string base = file.string() + ".corrupt-" + Timestamp();
    fs::path candidate = base;
    // Two damaged files in one second must not overwrite each other.
    for (int n = 2; fs::exists(candidate); ++n) candidate = fmt::format("{}-{}", base, n);
    return candidate;
}

fs::path MoveAside(const fs::path& file) {
    fs::path aside = AsideName(file);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec)
        throw StoreError(fmt::format("store: cannot move damaged {} aside: {}", file.string(), ec.message()));
    for (const char* suffix : kCompanions) {
        fs::path from = file.string() + suffix;
        if (fs::exists(from)) fs::rename(from, aside.string() + suffix, ec);
    }
    return aside;
}

}  // namespace

std::unique_ptr<Database> Database::Open(const fs::path& file, Log& log) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec)
        throw StoreError(
            fmt::format("store: cannot create folder {}: {}", file.parent_path().string(), ec.message()));

    std::string fault;
    const bool existed = fs::exists(file);
    if (!existed || ProbeSound(file, fault)) {
        if (sqlite3* db = OpenChecked(file, fault)) return std::unique_ptr<Database>(new Database(db, file));
    }
    if (!existed) throw StoreError(fmt::format("store: cannot create {}: {}", file.string(), fault));

    fs::path aside = MoveAside(file);
    log.Error("store", fmt::format("progress file {} is damaged ({}); it was moved to {} and a fresh one "
                                   "was started",
                                   file.string(), fault, aside.string()));
    sqlite3* db = OpenChecked(file, fault);
    if (db == nullptr) throw StoreError(fmt::format("store: cannot open {}: {}", file.string(), fault));
    auto result = std::unique_ptr<Database>(new Database(db, file));
    result->aside = aside;
    return result;
}

// close_v2 finishes the close once the statements of the store and tables are finalized too, whichever
// goes first.
Database::~Database() { sqlite3_close_v2(db); }

void Database::Execute(std::string_view sql) { Statement(db, sql).Run(); }

}  // namespace engine
