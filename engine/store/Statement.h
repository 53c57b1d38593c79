#pragma once
// A prepared statement with bound parameters. Internal to engine/store: the only header that includes
// SQLite. Every failure throws StoreError with SQLite's own message.
#include <cstdint>
#include <string>
#include <string_view>
#include <sqlite3.h>
#include "engine/store/StoreError.h"

namespace engine {

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    /// Parameters count from 1, as in the SQL text.
    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, int64_t value);
    Statement& Bind(int index, double value);
    Statement& BindNull(int index);

    /// Runs to the next row: true while there is one, false when done.
    bool Step();
    /// Ready to run again, with no bindings left over.
    void Reset();
    /// Runs a statement that returns no rows and resets it.
    void Run();

    int ColumnType(int column) const { return sqlite3_column_type(stmt, column); }
    int64_t ColumnInt(int column) const { return sqlite3_column_int64(stmt, column); }
    double ColumnDouble(int column) const { return sqlite3_column_double(stmt, column); }
    std::string ColumnText(int column) const;

private:
    sqlite3* db;
    sqlite3_stmt* stmt = nullptr;
};

}  // namespace engine
