#pragma once
// Whether the write-ahead log beside a database file can belong to it, told from the log's header
// before SQLite opens the file (SQLite would replay a log it takes for its own, and reset one it
// rejects, losing its bytes either way).
#include <filesystem>
#include <string>

namespace engine {

/// Empty when `file` is no database, has no write-ahead log beside it, an empty one, or one whose header
/// is sound and has the file's page size; else what is wrong with the log.
std::string ForeignLog(const std::filesystem::path& file);

}  // namespace engine
