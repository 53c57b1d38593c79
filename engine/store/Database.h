#pragma once
// The connection to the progress database file, shared by the key-value store and the analytics rows.
// Opening checks the file: one that cannot be opened, is not a database or fails the integrity check is
// renamed aside with a timestamp (its WAL and SHM files with it), the log says so, and a fresh file is
// made in its place. The old file is kept for whoever wants to look at it. So is a sound database that is
// not a progress file (other tables, other columns). A sound file that may not be written, or that a full
// disk leaves no room to open, is not damaged: it is copied into memory, the run plays from its values,
// and the log says that nothing will be saved. Every connection waits a while for another run's write.
// A write-ahead log that is not the file's (another page size, or made on another state of the file, as
// beside a file put back from an older copy: see FileEpoch.h) is moved aside before the file is opened.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace engine {

class Log;

class Database {
public:
    /// Opens `file`, creating it and its folder when missing. Throws StoreError only when not even a
    /// fresh file can be made (an unwritable folder, for instance).
    static std::unique_ptr<Database> Open(const std::filesystem::path& file, Log& log);
    /// An empty database that lives in memory and ends with the run; no file is read or written.
    static std::unique_ptr<Database> OpenInMemory();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::filesystem::path& path() const { return file; }
    /// Where a damaged file was moved when this one was opened; empty when the file was sound.
    const std::filesystem::path& movedAside() const { return aside; }
    /// True when the file could not be written: writes go to a copy in memory and end with the run.
    bool readOnly() const { return unsaved; }

    /// Runs one SQL statement that takes no parameters (schema set-up); throws StoreError on failure.
    void Execute(std::string_view sql);
    /// Runs `body` in one transaction that holds the write lock from its start, so another run's commit
    /// cannot slip in between what `body` reads and writes. Rolls back and rethrows when anything fails.
    void InTransaction(const std::function<void()>& body);

    /// Hears the first failed write after a run of good ones (a full disk): the fault, as SQLite says it.
    using FailureObserver = std::function<void(const std::string& fault)>;
    void SetFailureObserver(FailureObserver observer) { failureObserver = std::move(observer); }
    /// The first write of the run that failed; empty while every write reached the file.
    const std::string& writeFault() const { return firstFault; }
    /// For the store and the tables: how their last write went.
    void WriteFailed(const std::string& fault);
    void WriteSucceeded() { failing = false; }
    /// For the statements of engine/store only.
    sqlite3* handle() const { return db; }

private:
    Database(sqlite3* connection, std::filesystem::path path) : db(connection), file(std::move(path)) {}

    sqlite3* db;                  ///< open for the whole life of the object
    std::filesystem::path file;   ///< the database file itself
    std::filesystem::path aside;  ///< the damaged file's new name, if there was one
    bool unsaved = false;         ///< `db` is a copy in memory of a file that cannot be written
    FailureObserver failureObserver;
    std::string firstFault;       ///< of the whole run
    bool failing = false;         ///< the last write failed
};

}  // namespace engine
