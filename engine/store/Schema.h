#pragma once
// The tables of the progress file. Opening a file checks it against these, so a database that something
// else made is set aside rather than written into.
#include <string_view>

namespace engine {

struct TableShape {
    std::string_view name;
    std::string_view create;   ///< makes the table when it is missing, leaves it alone otherwise
    std::string_view columns;  ///< the column names in order, as "a, b, c"
};

// No declared type on `value`: the column keeps ints as integers and texts as texts, which is how a read
// of the other type is told apart.
inline constexpr TableShape kKeyValueTable{
    "kv", "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID",
    "key, value"};

inline constexpr TableShape kAnalyticsTable{
    "analytics",
    "CREATE TABLE IF NOT EXISTS analytics (id INTEGER PRIMARY KEY, time TEXT NOT NULL, event TEXT NOT NULL, "
    "level TEXT NOT NULL, completed INTEGER, score REAL)",
    "id, time, event, level, completed, score"};

/// Every table a progress file may hold; a file may lack some (it is older, or new).
inline constexpr TableShape kProgressTables[] = {kKeyValueTable, kAnalyticsTable};

}  // namespace engine
