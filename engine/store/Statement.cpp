/*
 * Wraps one prepared SQLite statement from preparation to finalization. A caller binds parameters,
 * calls Step until it returns false while reading columns after each true, then calls Reset; Run
 * does the stepping and resetting for statements whose rows are not needed. The connection is
 * borrowed and must stay open for as long as the statement exists.
 */
#include "engine/store/Statement.h"

#include <fmt/format.h>

namespace engine {

namespace {

[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
    throw StoreError(fmt::format("store: {}: {}", what, sqlite3_errmsg(db)));
}

}  // namespace

Statement::Statement(sqlite3* database, std::string_view sql) : db(database) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
        Fail(db, fmt::format("cannot prepare \"{}\"", sql));
}

Statement::~Statement() { sqlite3_finalize(stmt); }

Statement& Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's view may die before Step.
    if (sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        Fail(db, "bind");
    return *this;
}

Statement& Statement::Bind(int index, int64_t value) {
    if (sqlite3_bind_int64(stmt, index, value) != SQLITE_OK) Fail(db, "bind");
    return *this;
}

Statement& Statement::Bind(int index, double value) {
    if (sqlite3_bind_double(stmt, index, value) != SQLITE_OK) Fail(db, "bind");
    return *this;
}

Statement& Statement::BindNull(int index) {
    if (sqlite3_bind_null(stmt, index) != SQLITE_OK) Fail(db, "bind");
    return *this;
}

bool Statement::Step() {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The message is built before Reset, because later SQLite calls may replace the connection's
    // error text.
    std::string message = fmt::format("store: \"{}\" failed: {}", sqlite3_sql(stmt), sqlite3_errmsg(db));
    // Reset here so the statement is usable again after a failed write.
    Reset();
    throw StoreError(message);
}

void Statement::Reset() {
    sqlite3_reset(stmt);
    // sqlite3_reset keeps bindings, so they are cleared separately.
    sqlite3_clear_bindings(stmt);
}

void Statement::Run() {
    while (Step()) {}
    Reset();
}

std::string Statement::ColumnText(int column) const {
    // Text is fetched before its byte count, since fetching may convert the value. The count
    // preserves embedded zero bytes.
    const auto* text = sqlite3_column_text(stmt, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

}  // namespace engine
