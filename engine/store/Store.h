#pragma once
// The persistent key-value store of ints and texts. Every write is one committed transaction, so a value
// is in the file when the call returns (see Database.cpp for the durability level). Reading a key as the
// other type than the one stored answers the default, as an absent key does.
//
// A write that cannot reach the file (a full disk, a file another run keeps busy) is not lost: it is kept
// in memory, reads answer it, the database tells its failure observer, and every write after it tries
// again to commit all that is kept, in one transaction.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Database;
class TraceBus;

/// A written value: an int, a text, or monostate for a deleted key.
using StoreValue = std::variant<std::monostate, int32_t, std::string>;

class Store {
public:
    /// Called after each committed write; it may read the store but should not write to it.
    using WriteObserver = std::function<void(std::string_view key, const StoreValue& value)>;

    /// Creates the key-value table in `db` if it is new. `db` must outlive the store.
    explicit Store(Database& db);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    /// The stored int, or `defaultValue` when the key is absent or holds a text.
    int32_t GetInt(std::string_view key, int32_t defaultValue) const;
    /// Stores and commits before returning.
    void SetInt(std::string_view key, int32_t value);
    /// Adds `delta` onto the stored int (`defaultValue` when absent or a text), the stored value and the
    /// sum held to lowest..highest, in one transaction in SQL: runs that share the file add up. Answers
    /// the new value.
    int32_t AddInt(std::string_view key, int32_t delta, int32_t defaultValue, int32_t lowest, int32_t highest);
    /// The stored text, or `defaultValue` when the key is absent or holds an int.
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    /// Stores and commits before returning.
    void SetString(std::string_view key, std::string_view value);
    /// True while a write is kept in memory only, waiting for the file to take it.
    bool unsaved() const { return !pending.empty(); }
    /// True for a key holding a value of either type.
    bool HasKey(std::string_view key) const;
    /// Removing an absent key is harmless (and still announced).
    void DeleteKey(std::string_view key);

    /// One observer at a time; an empty function removes it.
    void SetWriteObserver(WriteObserver observer) { writeObserver = std::move(observer); }
    /// An observer that shows each write on the bus as a "store" event {key, value}; value null = deleted.
    static WriteObserver TraceWrites(TraceBus& bus);

private:
    struct Statements;
    /// A write the file has not taken yet: a value to set (monostate deletes), or a sum to add.
    struct Pending {
        StoreValue value;
        bool adds = false;
        int64_t delta = 0;
        int32_t defaultValue = 0, lowest = 0, highest = 0;
    };
    StoreValue Read(std::string_view key) const;
    StoreValue ReadFile(std::string_view key) const;
    /// Commits everything pending in one transaction; answers the sums the file now holds for the adds.
    std::map<std::string, int32_t, std::less<>> Flush();
    void Announce(std::string_view key, const StoreValue& value) const;

    Database& db;
    std::unique_ptr<Statements> statements;  ///< prepared once, reused for every call
    std::map<std::string, Pending, std::less<>> pending;  ///< in key order, empty while the file has it all
    WriteObserver writeObserver;             ///< may be empty
};

}  // namespace engine
