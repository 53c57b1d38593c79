#include "engine/store/Store.h"

#include <algorithm>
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
          remove(db.handle(), "DELETE FROM kv WHERE key = ?1"),
          // ?2 delta, ?3 default, ?4 lowest, ?5 highest. A stored value that is no 32-bit int counts as the
          // default; one outside the bounds is held to them before the delta is added, so no sum overflows.
          add(db.handle(),
              "INSERT INTO kv (key, value) VALUES (?1, min(max(min(max(?3, ?4), ?5) + ?2, ?4), ?5)) "
              "ON CONFLICT (key) DO UPDATE SET value = min(max(min(max(CASE WHEN typeof(value) = 'integer' AND "
              "value BETWEEN -2147483648 AND 2147483647 THEN value ELSE ?3 END, ?4), ?5) + ?2, ?4), ?5) "
              "RETURNING value") {}
    Statement select, upsert, remove, add;
};

namespace {

int32_t Held(int64_t value, int32_t lowest, int32_t highest) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, lowest, highest));
}

}  // namespace

Store::Store(Database& database) : db(database) {
    db.Execute(kKeyValueTable.create);
    statements = std::make_unique<Statements>(db);
}

// Defined here, where Statements is complete, as unique_ptr needs that to delete it.
Store::~Store() = default;

StoreValue Store::Read(std::string_view key) const {
    const auto kept = pending.find(key);
    if (kept == pending.end()) return ReadFile(key);
    const Pending& p = kept->second;
    if (!p.adds) return p.value;
    const StoreValue stored = ReadFile(key);
    const auto* number = std::get_if<int32_t>(&stored);
    return Held(int64_t{Held(number ? *number : p.defaultValue, p.lowest, p.highest)} + p.delta, p.lowest, p.highest);
}

// monostate when the key is absent or holds something this store never writes (a real, a blob).
StoreValue Store::ReadFile(std::string_view key) const {
    Statement& select = statements->select;
    select.Bind(1, key);
    StoreValue value;
    if (select.Step()) {
        if (select.ColumnType(0) == SQLITE_INTEGER) {
            int64_t wide = select.ColumnInt(0);
            if (wide >= std::numeric_limits<int32_t>::min() && wide <= std::numeric_limits<int32_t>::max())
                value = static_cast<int32_t>(wide);
        } else if (select.ColumnType(0) == SQLITE_TEXT) {
            value = select.ColumnText(0);
        }
    }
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
    if (const auto kept = pending.find(key); kept != pending.end())
        return kept->second.adds || !std::holds_alternative<std::monostate>(kept->second.value);
    Statement& select = statements->select;
    select.Bind(1, key);
    bool found = select.Step();
    select.Reset();
    return found;
}

std::map<std::string, int32_t, std::less<>> Store::Flush() {
    std::map<std::string, int32_t, std::less<>> sums;
    try {
        db.InTransaction([&] {
            for (const auto& [key, p] : pending) {
                if (p.adds) {
                    Statement& add = statements->add;
                    add.Bind(1, key).Bind(2, p.delta).Bind(3, int64_t{p.defaultValue});
                    add.Bind(4, int64_t{p.lowest}).Bind(5, int64_t{p.highest});
                    if (add.Step()) sums[key] = static_cast<int32_t>(add.ColumnInt(0));
                    add.Reset();
                } else if (const auto* number = std::get_if<int32_t>(&p.value)) {
                    statements->upsert.Bind(1, key).Bind(2, int64_t{*number}).Run();
                } else if (const auto* text = std::get_if<std::string>(&p.value)) {
                    statements->upsert.Bind(1, key).Bind(2, *text).Run();
                } else {
                    statements->remove.Bind(1, key).Run();
                }
            }
        });
    } catch (const StoreError& e) {
        db.WriteFailed(e.what());
        return {};
    }
    pending.clear();
    db.WriteSucceeded();
    return sums;
}

void Store::SetInt(std::string_view key, int32_t value) {
    pending[std::string(key)] = Pending{value};
    Flush();
    Announce(key, value);
}

int32_t Store::AddInt(std::string_view key, int32_t delta, int32_t defaultValue, int32_t lowest, int32_t highest) {
    auto [kept, fresh] = pending.try_emplace(std::string(key));
    Pending& p = kept->second;
    if (fresh || p.adds) {
        p.adds = true;
        p.delta += delta;
        p.defaultValue = defaultValue;
        p.lowest = lowest;
        p.highest = highest;
    } else {
        // Added onto a value set while the file could not take it.
        const auto* number = std::get_if<int32_t>(&p.value);
        p.value = Held(int64_t{Held(number ? *number : defaultValue, lowest, highest)} + delta, lowest, highest);
    }
    const auto sums = Flush();
    const auto sum = sums.find(key);
    const int32_t value = sum != sums.end() ? sum->second : GetInt(key, defaultValue);
    Announce(key, value);
    return value;
}

void Store::SetString(std::string_view key, std::string_view value) {
    pending[std::string(key)] = Pending{std::string(value)};
    Flush();
    Announce(key, std::string(value));
}

void Store::DeleteKey(std::string_view key) {
    pending[std::string(key)] = Pending{std::monostate{}};
    Flush();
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
