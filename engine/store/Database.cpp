#include "engine/store/Database.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iterator>
#include <ctime>
#include <string>
#include <system_error>
#include <unistd.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include "engine/core/Log.h"
#include "engine/store/FileEpoch.h"
#include "engine/store/ForeignLog.h"
#include "engine/store/Schema.h"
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

// Empty when every object in the file is one of our tables with its columns, else the first that is not.
// SQLite's own objects (names starting "sqlite_") are left out.
std::string ForeignObject(sqlite3* db) {
    Statement objects(db, "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                          "ORDER BY name");
    while (objects.Step()) {
        const std::string type = objects.ColumnText(0), name = objects.ColumnText(1);
        const auto* shape = std::find_if(std::begin(kProgressTables), std::end(kProgressTables),
                                         [&](const TableShape& t) { return t.name == name; });
        if (shape == std::end(kProgressTables)) return fmt::format("it holds the {} \"{}\"", type, name);
        if (type != "table") return fmt::format("\"{}\" is a {}, not a table", name, type);
        Statement info(db, "SELECT name FROM pragma_table_info(?1) ORDER BY cid");
        info.Bind(1, name);
        std::string columns;
        while (info.Step()) columns += (columns.empty() ? "" : ", ") + info.ColumnText(0);
        if (columns != shape->columns)
            return fmt::format("table \"{}\" has the columns ({}), not ({})", name, columns, shape->columns);
    }
    return "";
}

// What is wrong with the file, if anything. The first statement is what reads the header, so a file that
// is not a database fails here too.
struct Verdict {
    std::string damage;   ///< what the integrity check found
    std::string foreign;  ///< a sound database, but not a progress file: what is not ours
    bool noSpace = false; ///< `damage` is only that the disk had no room for what reading needs
    bool sound() const { return damage.empty() && foreign.empty(); }
};

// True when the last failure of `db` was for want of space, which is no fault of the file.
bool NoSpace(sqlite3* db) {
    const int error = sqlite3_system_errno(db);
    return sqlite3_errcode(db) == SQLITE_FULL || error == ENOSPC || error == EDQUOT;
}

Verdict Check(sqlite3* db) {
    try {
        Statement check(db, "PRAGMA integrity_check");
        std::string verdict = check.Step() ? check.ColumnText(0) : "integrity check gave no answer";
        if (verdict != "ok") {
            // Keep the log line on one line.
            std::replace(verdict.begin(), verdict.end(), '\n', ' ');
            return {verdict, ""};
        }
        return {"", ForeignObject(db)};
    } catch (const StoreError&) {
        const bool full = NoSpace(db);
        return {LastError(db), "", full};
    }
}

struct CloseConnection {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;

// How long a connection waits for another run's write to finish before calling the file busy. Writes
// are single small transactions, so a wait this long means the other run is stuck.
constexpr int kBusyMilliseconds = 5000;

Connection OpenConnection(const fs::path& file, int flags, std::string& fault, bool* noSpace = nullptr) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    Connection connection(db);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, kBusyMilliseconds);
        return connection;
    }
    fault = db ? sqlite3_errmsg(db) : "out of memory";
    if (noSpace && db) *noSpace = NoSpace(db);
    return nullptr;
}

// Runs `sql`, trying again while the file is busy, up to the busy time. A new file is turned to WAL and
// given its tables by whichever run comes first; a run that meets another doing so can be refused a lock
// at once (SQLite's busy handler does not wait where two connections would wait on each other).
int ExecWaiting(sqlite3* db, const char* sql) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyMilliseconds);
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    while ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && std::chrono::steady_clock::now() < giveUp) {
        sqlite3_sleep(5);
        rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    }
    return rc;
}

// Checks the file through a read-only connection first: on a damaged file a writing connection may
// delete the WAL, which is to be kept with it. (A reader still rebuilds the SHM, a mere index of the WAL.)
// A foreign database must not be written to either: a writer would turn it to WAL mode.
Verdict Probe(const fs::path& file) {
    std::string fault;
    bool noSpace = false;
    Connection db = OpenConnection(file, SQLITE_OPEN_READONLY, fault, &noSpace);
    if (!db) return {fault, "", noSpace};
    return Check(db.get());
}

// Rewrites page 1 in the transaction under way, so that the transaction's frames in the log carry the
// file's epoch (see FileEpoch.h); `starts` begins the next one. SQLite writes page 1 whenever the user
// version is set, to the value it has too.
void MarkEpoch(sqlite3* db, bool starts) {
    Statement read(db, "PRAGMA user_version");
    const FileEpoch now = FileEpoch::FromUserVersion(read.Step() ? static_cast<uint32_t>(read.ColumnInt(0)) : 0);
    const FileEpoch next{starts ? now.number + 1 : now.number, starts};
    Statement(db, fmt::format("PRAGMA user_version = {}", next.userVersion())).Run();
}

// Starts the file's next epoch and checkpoints it into the file at once, so that every transaction the
// log gets from now on is tied to the file as it now is. Empty when done, else the fault. A checkpoint
// that another run keeps from finishing leaves the start in the log, which the log check allows for.
std::string StartEpoch(sqlite3* db, bool& noSpace) {
    if (ExecWaiting(db, "BEGIN IMMEDIATE") != SQLITE_OK) {
        noSpace = NoSpace(db);
        return LastError(db);
    }
    try {
        MarkEpoch(db, true);
        Statement(db, "COMMIT").Run();
    } catch (const StoreError& e) {
        noSpace = NoSpace(db);
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return e.what();
    }
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    return "";
}

// `noSpace` tells a failure for want of space (a full disk) from a fault of the file.
sqlite3* OpenChecked(const fs::path& file, std::string& fault, bool& noSpace) {
    noSpace = false;
    Connection db = OpenConnection(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, fault, &noSpace);
    if (!db) return nullptr;
    const Verdict verdict = Check(db.get());
    fault = verdict.damage.empty() ? verdict.foreign : verdict.damage;
    if (!fault.empty()) noSpace = NoSpace(db.get());
    if (fault.empty() && ExecWaiting(db.get(), kSettings) != SQLITE_OK) {
        noSpace = NoSpace(db.get());
        fault = LastError(db.get());
    }
    // The tables are made now, the first write to a new file: a disk with no room shows here.
    for (const TableShape& table : kProgressTables) {
        if (!fault.empty()) break;
        if (ExecWaiting(db.get(), std::string(table.create).c_str()) != SQLITE_OK) {
            noSpace = NoSpace(db.get());
            fault = LastError(db.get());
        }
    }
    if (fault.empty()) fault = StartEpoch(db.get(), noSpace);
    return fault.empty() ? db.release() : nullptr;
}

sqlite3* FreshInMemory() {
    std::string fault;
    Connection memory = OpenConnection(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, fault);
    if (!memory) throw StoreError(fmt::format("store: cannot open a database in memory: {}", fault));
    return memory.release();
}

// Empty when the file and its folder (where the WAL goes) may be written, else why not. A link is judged
// by the file it leads to, beside which SQLite keeps the WAL.
std::string WriteDenied(const fs::path& link) {
    std::error_code ec;
    const fs::path resolved = fs::canonical(link, ec);
    const fs::path& file = ec ? link : resolved;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    for (const fs::path& path : {file, folder})
        if (access(path.c_str(), W_OK) != 0) return fmt::format("{}: {}", path.string(), std::strerror(errno));
    return "";
}

// The file as a read-only URI that promises SQLite nobody changes it, so no WAL or SHM file is needed.
std::string ImmutableUri(const fs::path& file) {
    std::string uri = "file:";
    for (char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') uri += fmt::format("%{:02x}", static_cast<unsigned char>(c));
        else uri += c;
    }
    return uri + "?immutable=1";
}

// The file's content in a database in memory, read through a read-only connection: the run's changes
// stay in memory and the file is never written. nullptr when the file is not sound, with `verdict` saying
// why.
sqlite3* MemoryCopy(const fs::path& file, Verdict& verdict, bool withLog) {
    std::string fault;
    Connection source;
    if (withLog) {
        source = OpenConnection(file, SQLITE_OPEN_READONLY, fault);
        verdict = source ? Check(source.get()) : Verdict{fault, ""};
    }
    // A WAL-mode file cannot be read when its WAL and SHM are absent and its folder takes no new files:
    // then it is read as it stands, which is all of it after a clean close. So is one whose log is not its own.
    if (!withLog || !verdict.damage.empty()) {
        source = OpenConnection(ImmutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, fault);
        verdict = source ? Check(source.get()) : Verdict{fault, ""};
    }
    if (!verdict.sound()) return nullptr;
    Connection memory(FreshInMemory());
    sqlite3_backup* copy = sqlite3_backup_init(memory.get(), "main", source.get(), "main");
    if (copy) sqlite3_backup_step(copy, -1);
    if (!copy || sqlite3_backup_finish(copy) != SQLITE_OK)
        throw StoreError(fmt::format("store: cannot read {}: {}", file.string(), sqlite3_errmsg(memory.get())));
    return memory.release();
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

std::unique_ptr<Database> Database::OpenInMemory() {
    std::string fault;
    Connection memory = OpenConnection(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, fault);
    if (!memory) throw StoreError(fmt::format("store: cannot open a database in memory: {}", fault));
    auto result = std::unique_ptr<Database>(new Database(memory.release(), "(in memory)"));
    result->unsaved = true;
    return result;
}

std::unique_ptr<Database> Database::Open(const fs::path& file, Log& log) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec)
        throw StoreError(
            fmt::format("store: cannot create folder {}: {}", file.parent_path().string(), ec.message()));

    // A log that cannot be the file's is kept aside whole before SQLite would replay or reset it; its
    // index goes with it. One that cannot be moved (a folder the player may not write) stays, and the file
    // is played from as it stands, without it.
    std::string logStays;
    if (const std::string foreign = fs::exists(file) ? ForeignLog(file) : ""; !foreign.empty()) {
        const fs::path wal = file.string() + "-wal", aside = AsideName(wal), index = file.string() + "-shm";
        fs::rename(wal, aside, ec);
        if (ec) {
            logStays = fmt::format("{} cannot be moved aside: {}", wal.string(), ec.message());
            log.Warning("store", fmt::format("the write-ahead log {} does not belong to {} ({}); it cannot be moved "
                                             "aside, so the file is read without it",
                                             wal.string(), file.string(), foreign));
        } else {
            if (fs::exists(index)) fs::rename(index, aside.string() + "-shm", ec);
            log.Warning("store", fmt::format("the write-ahead log {} does not belong to {} ({}); it was moved to {} "
                                             "and the file is read as it is",
                                             wal.string(), file.string(), foreign, aside.string()));
        }
    }
    const bool existed = fs::exists(file);
    Verdict verdict;
    std::string denied = !logStays.empty() ? logStays : existed ? WriteDenied(file) : "";
    if (denied.empty()) {
        if (existed) verdict = Probe(file);
        std::string fault;
        bool noSpace = false;
        if (verdict.noSpace) denied = verdict.damage;
        else if (verdict.sound()) {
            if (sqlite3* db = OpenChecked(file, fault, noSpace)) return std::unique_ptr<Database>(new Database(db, file));
            if (noSpace) denied = fault;
            else if (!existed) throw StoreError(fmt::format("store: cannot create {}: {}", file.string(), fault));
            else verdict.damage = fault;
        }
    }
    // A file that may not be written, or a disk with no room for it, is played from as it is.
    if (!denied.empty()) {
        sqlite3* copy = fs::exists(file) ? MemoryCopy(file, verdict, logStays.empty()) : FreshInMemory();
        if (copy) {
            log.Warning("store", fmt::format("progress file {} cannot be written ({}); the game plays from its "
                                             "values, and progress will not be saved",
                                             file.string(), denied));
            auto result = std::unique_ptr<Database>(new Database(copy, file));
            result->unsaved = true;
            return result;
        }
    }

    fs::path aside = MoveAside(file);
    const std::string what = verdict.damage.empty() ? fmt::format("is not a progress store ({})", verdict.foreign)
                                                    : fmt::format("is damaged ({})", verdict.damage);
    log.Error("store", fmt::format("progress file {} {}; it was moved to {} and a fresh one was started",
                                   file.string(), what, aside.string()));
    std::string fault;
    bool noSpace = false;
    sqlite3* db = OpenChecked(file, fault, noSpace);
    if (db == nullptr) throw StoreError(fmt::format("store: cannot open {}: {}", file.string(), fault));
    auto result = std::unique_ptr<Database>(new Database(db, file));
    result->aside = aside;
    return result;
}

// close_v2 finishes the close once the statements of the store and tables are finalized too, whichever
// goes first.
Database::~Database() { sqlite3_close_v2(db); }

void Database::Execute(std::string_view sql) { Statement(db, sql).Run(); }

void Database::InTransaction(const std::function<void()>& body) {
    Execute("BEGIN IMMEDIATE");
    try {
        MarkEpoch(db, false);
        body();
        Execute("COMMIT");
    } catch (...) {
        // A failed COMMIT may already have ended the transaction.
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void Database::WriteFailed(const std::string& fault) {
    if (firstFault.empty()) firstFault = fault;
    if (failing) return;
    failing = true;
    if (failureObserver) failureObserver(fault);
}

}  // namespace engine
