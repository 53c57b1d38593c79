/*
 * Checks a key-value store of integers and strings against a database file in a temporary
 * directory. The fixture keeps one Database and one Store open on it; tests write through the
 * Store and read back either directly or after Reopen, which shows what reached the file. A read
 * gives the stored value only when key and type both match, and the caller's default otherwise.
 * The last two tests attach a write observer and follow writes and deletions into a vector or a
 * TraceBus.
 */
#include "engine/store/Store.h"

#include <climits>
#include <string>
#include <utility>
#include <vector>
#include <gtest/gtest.h>
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/store/Database.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Database;
using engine::Store;
using engine::StoreValue;

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { log.SetEcho(false); }
    // The store refers to the database, so it is dropped before db is replaced. Both objects are
    // new afterwards, so what they read must come from the file.
    void Reopen() {
        store.reset();
        db = Database::Open(file, log);
        store = std::make_unique<Store>(*db);
    }

    // Order matters: file, db and store are built from members above them, and destruction runs
    // backwards, so the store goes before its database and the directory goes last.
    testing_support::TempDir dir;
    std::filesystem::path file = dir / "progress.db";
    engine::Log log;
    std::unique_ptr<Database> db = Database::Open(file, log);
    std::unique_ptr<Store> store = std::make_unique<Store>(*db);
};

TEST_F(StoreTest, AbsentKeysAnswerTheDefault) {
    EXPECT_EQ(store->GetInt("level", 1), 1);
    EXPECT_EQ(store->GetString("player_name", "none"), "none");
    EXPECT_FALSE(store->HasKey("level"));
}

TEST_F(StoreTest, ValuesSurviveReopening) {
    store->SetInt("coin", 57);
    store->SetInt("coin", 58);
    store->SetString("player_name", "Ada");
    store->SetInt("low", INT32_MIN);
    store->SetInt("high", INT32_MAX);
    Reopen();
    EXPECT_EQ(store->GetInt("coin", 0), 58);
    EXPECT_EQ(store->GetString("player_name", ""), "Ada");
    EXPECT_EQ(store->GetInt("low", 0), INT32_MIN);
    EXPECT_EQ(store->GetInt("high", 0), INT32_MAX);
}

TEST_F(StoreTest, ReadingTheOtherTypeAnswersTheDefault) {
    store->SetInt("number", 12);
    store->SetString("digits", "12");
    // An empty string is a stored value, not an absent key, so GetString must return it instead of
    // the default.
    store->SetString("empty", "");
    EXPECT_EQ(store->GetString("number", "default"), "default");
    EXPECT_EQ(store->GetInt("digits", -1), -1);
    EXPECT_EQ(store->GetInt("empty", -1), -1);
    EXPECT_EQ(store->GetString("empty", "default"), "");
    EXPECT_TRUE(store->HasKey("number"));
    EXPECT_TRUE(store->HasKey("empty"));
    // A key changes type with the last write.
    store->SetString("number", "twelve");
    EXPECT_EQ(store->GetInt("number", -1), -1);
    EXPECT_EQ(store->GetString("number", ""), "twelve");
}

TEST_F(StoreTest, DeleteKeyRemovesOnlyThatKey) {
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->DeleteKey("a");
    store->DeleteKey("never-there");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", 7), 7);
    EXPECT_EQ(store->GetInt("b", 0), 2);
}

TEST_F(StoreTest, KeysAndTextsAreTakenLiterally) {
    // The explicit lengths 7 and 8 keep the text after the embedded NUL, where a plain literal
    // would stop at "nul". The HasKey("nul") check at the end then shows that the key was not cut
    // short.
    const std::pair<std::string, std::string> kCases[] = {
        {"it's", "'); DROP TABLE kv; --"},
        {"with space", "line\nbreak"},
        {"%", "\xc3\xa9t\xc3\xa9"},
        {std::string("nul\0key", 7), std::string("nul\0text", 8)},
    };
    for (const auto& [key, text] : kCases) store->SetString(key, text);
    Reopen();
    for (const auto& [key, text] : kCases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store->GetString(key, "missing"), text);
    }
    EXPECT_FALSE(store->HasKey("nul"));
}

TEST_F(StoreTest, EveryWriteIsAnnouncedAfterItIsStored) {
    std::vector<std::pair<std::string, StoreValue>> seen;
    store->SetWriteObserver([&](std::string_view key, const StoreValue& value) {
        // The observer sees the store as it is after the write.
        EXPECT_EQ(store->HasKey(key), !std::holds_alternative<std::monostate>(value));
        seen.emplace_back(std::string(key), value);
    });
    store->SetInt("coin", 5);
    store->SetString("player_name", "Bo");
    // A deletion is announced too, with an empty StoreValue, while the GetInt after it adds
    // nothing to seen.
    store->DeleteKey("coin");
    store->GetInt("coin", 0);
    const std::vector<std::pair<std::string, StoreValue>> expected = {
        {"coin", StoreValue(5)}, {"player_name", StoreValue(std::string("Bo"))}, {"coin", StoreValue()}};
    EXPECT_EQ(seen, expected);

    // An empty function detaches the observer, so the write of 6 leaves seen at three entries.
    store->SetWriteObserver({});
    store->SetInt("coin", 6);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(StoreTest, TraceWritesShowsStoreEvents) {
    engine::TraceBus bus;
    std::vector<nlohmann::json> events;
    bus.Subscribe([&](const engine::TraceEvent& e) {
        if (e.kind == "store") events.push_back(e.data);
    });
    store->SetWriteObserver(Store::TraceWrites(bus));
    store->SetInt("level", 2);
    store->SetString("player_name", "Cy");
    store->DeleteKey("level");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], (nlohmann::json{{"key", "level"}, {"value", 2}}));
    EXPECT_EQ(events[1], (nlohmann::json{{"key", "player_name"}, {"value", "Cy"}}));
    EXPECT_EQ(events[2], (nlohmann::json{{"key", "level"}, {"value", nullptr}}));
}

}  // namespace
