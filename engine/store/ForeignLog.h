#pragma once
// Whether the write-ahead log beside a database file can belong to it, told from the log's bytes before
// SQLite opens the file (SQLite would replay a log it takes for its own, and reset one it rejects, losing
// its bytes either way).
#include <filesystem>
#include <string>

namespace engine {

/// Empty when `file` is no database, has no write-ahead log beside it, an empty one, or one that can be
/// its own: a sound header with the file's page size, and transactions made on the file's epoch (see
/// FileEpoch.h). A log of a store that kept no epochs is taken as the file's. Else what is wrong with it.
std::string ForeignLog(const std::filesystem::path& file);

}  // namespace engine
