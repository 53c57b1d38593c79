#pragma once
// The persistent key-value store of ints and texts. Every write is one committed transaction, so a value
// is in the file when the call returns (see Database.cpp for the durability level). Reading a key as the
// other type than the one stored answers the default, as an absent key does.
#include <cstdint>
#include <functional>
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
    /// Stores and commits before returning; throws StoreError when the file cannot be written.
    void SetInt(std::string_view key, int32_t value);
    /// The stored text, or `defaultValue` when the key is absent or holds an int.
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    /// Stores and commits before returning; throws StoreError when the file cannot be written.
    void SetString(std::string_view key, std::string_view value);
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
    StoreValue Read(std::string_view key) const;
    void Announce(std::string_view key, const StoreValue& value) const;

    std::unique_ptr<Statements> statements;  ///< prepared once, reused for every call
    WriteObserver writeObserver;             ///< may be empty
};

}  // namespace engine
