/*
 * Keeps ints and texts in one SQL table through three prepared statements that all calls share.
 * Both getters go through Read, which turns a row into a variant, and fall back to the default
 * when the variant holds another type. Writes and deletions run to completion first and then go to
 * the observer, so a statement that throws is not announced.
 */
#include "engine/store/Store.h"

#include <limits>
#include <nlohmann/json.hpp>
#include "engine/core/Trace.h"
#include "engine/store/Database.h"
#include "engine/store/Schema.h"
#include "engine/store/Statement.h"

namespace engine {

struct Store::Statements {
    explicit Statements(Database& db)
        : select(db.handle(), "SELECT value FROM kv WHERE key = ?1"),
          upsert(db.handle(), "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)"),
          remove(db.handle(), "DELETE FROM kv WHERE key = ?1") {}
    Statement select, upsert, remove;
};

Store::Store(Database& db) {
    // The table must exist before the statements are prepared, because SQLite resolves table names
    // during preparation.
    db.Execute(kKeyValueTable.create);
    statements = std::make_unique<Statements>(db);
}

// Defined here, where Statements is complete, as unique_ptr needs that to delete it.
Store::~Store() = default;

// monostate when the key is absent or holds something this store never writes (a real, a blob).
StoreValue Store::Read(std::string_view key) const {
    Statement& select = statements->select;
    select.Bind(1, key);
    StoreValue value;
    if (select.Step()) {
        if (select.ColumnType(0) == SQLITE_INTEGER) {
            int64_t wide = select.ColumnInt(0);
            // An integer outside 32 bits is not truncated: 2147483648 leaves the variant at
            // monostate, so GetInt answers its default.
            if (wide >= std::numeric_limits<int32_t>::min() && wide <= std::numeric_limits<int32_t>::max())
                value = static_cast<int32_t>(wide);
        } else if (select.ColumnType(0) == SQLITE_TEXT) {
            value = select.ColumnText(0);
        }
    }
    // Ends the read and frees the shared statement for the next lookup; when Step throws, it has
    // already reset itself.
    select.Reset();
    return value;
}

int32_t Store::GetInt(std::string_view key, int32_t defaultValue) const {
    StoreValue value = Read(key);
    const auto* stored = std::get_if<int32_t>(&value);
    return stored ? *stored : defaultValue;
}

std::string Store::GetString(std::string_view key, std::string_view defaultValue) const {
    StoreValue value = Read(key);
    auto* stored = std::get_if<std::string>(&value);
    return stored ? std::move(*stored) : std::string(defaultValue);
}

bool Store::HasKey(std::string_view key) const {
    Statement& select = statements->select;
    select.Bind(1, key);
    // Only the row's presence counts, so this can be true for a value that both getters answer
    // with their default.
    bool found = select.Step();
    select.Reset();
    return found;
}

void Store::SetInt(std::string_view key, int32_t value) {
    // The widening selects the int64_t overload; a plain int32_t would be ambiguous between
    // int64_t and double.
    statements->upsert.Bind(1, key).Bind(2, int64_t{value}).Run();
    Announce(key, value);
}

void Store::SetString(std::string_view key, std::string_view value) {
    statements->upsert.Bind(1, key).Bind(2, value).Run();
    Announce(key, std::string(value));
}

void Store::DeleteKey(std::string_view key) {
    statements->remove.Bind(1, key).Run();
    Announce(key, std::monostate{});
}

void Store::Announce(std::string_view key, const StoreValue& value) const {
    if (writeObserver) writeObserver(key, value);
}

Store::WriteObserver Store::TraceWrites(TraceBus& bus) {
    // The bus is captured by reference and must outlive the observer.
    return [&bus](std::string_view key, const StoreValue& value) {
        nlohmann::json shown;
        if (const auto* number = std::get_if<int32_t>(&value)) shown = *number;
        if (const auto* text = std::get_if<std::string>(&value)) shown = *text;
        bus.Emit("store", {{"key", key}, {"value", shown}});
    };
}

}  // namespace engine
