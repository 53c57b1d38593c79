#include "game/core/PlayerPreferences.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>
#include <string>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include "engine/core/Log.h"
#include "engine/store/DataDir.h"
#include "engine/store/Database.h"
#include "game/core/GameContext.h"
#include "tests/support/TempDir.h"

namespace {

using game::PlayerPreferences;

// Each test is a fresh install; Run() starts another run of the game in this process.
class PlayerPreferencesTest : public ::testing::Test {
protected:
    // This silences the log handed to the database; each world has a log of its own, which Run()
    // silences.
    PlayerPreferencesTest() { log.SetEcho(false); }

    /// A new run on the same data folder; `watch` sees the run's trace (its log lines among it).
    PlayerPreferences& Run(engine::TraceBus::Listener watch = {}) {
        // The world goes first because its context was given a reference to the store, and the
        // store goes before the database it was built on.
        world.reset();
        store.reset();
        // The new database is opened before the assignment destroys the old one, so from the
        // second run on two are briefly open on the same file.
        db = engine::Database::Open(dir / engine::kProgressFileName, log);
        store = std::make_unique<engine::Store>(*db);
        world = std::make_unique<engine::World>();
        world->log().SetEcho(false);
        // Subscribing comes before Instance() so that the listener also gets the lines logged
        // while the instance is being made.
        if (watch) world->trace().Subscribe(std::move(watch));
        // Instance() throws std::logic_error in a world without a store, so this has to come
        // before it.
        game::GameContext::Of(*world).UseStore(*store);
        return PlayerPreferences::Instance(*world);
    }

    // Members are destroyed from the last to the first: the world, then the store, the database
    // and the log, and the folder only once nothing uses the file in it.
    testing_support::TempDir dir;
    engine::Log log;
    std::unique_ptr<engine::Database> db;
    std::unique_ptr<engine::Store> store;
    std::unique_ptr<engine::World> world;
};

// Making the instance already counts the launch and writes it to the store, so the launch count is
// 1 where the win and lose counts are still 0.
TEST_F(PlayerPreferencesTest, FreshInstall) {
    auto& prefs = Run();
    EXPECT_EQ(prefs.GetLevel(), 1);
    EXPECT_EQ(prefs.GetCoins(), 0);
    EXPECT_EQ(prefs.coins(), 0);
    EXPECT_EQ(prefs.GetWinCount(), 0);
    EXPECT_EQ(prefs.GetLoseCount(), 0);
    EXPECT_EQ(prefs.launchCount(), 1);
    EXPECT_EQ(prefs.selectedSkinIndex(), 0);
    EXPECT_EQ(prefs.GetPlayerName(), "Player");
    EXPECT_EQ(store->GetInt(PlayerPreferences::LAUNCH_COUNT, 0), 1);
    // Reading does not write defaults into the store.
    EXPECT_FALSE(store->HasKey(PlayerPreferences::LEVEL));
    EXPECT_FALSE(store->HasKey(PlayerPreferences::COIN));
}

// The second Instance() call must return the same object and must not count another launch, so the
// stored count stays 1.
TEST_F(PlayerPreferencesTest, InstanceIsMadeOnceAndCountsOneLaunch) {
    auto& first = Run();
    first.IncreaseLevel();
    first.IncreaseLevel();
    EXPECT_EQ(&PlayerPreferences::Instance(*world), &first);
    EXPECT_EQ(store->GetInt("launch_count", 0), 1);
}

TEST_F(PlayerPreferencesTest, CoinsGoThroughTheCache) {
    auto& prefs = Run();
    prefs.UpdateCoins(50);
    prefs.GainCoins(7);
    EXPECT_EQ(store->GetInt("coin", 0), 57);
    EXPECT_EQ(prefs.coins(), 57);
    // Coins another run added meanwhile stay: a gain adds onto the stored total, and the cache takes it.
    store->SetInt("coin", 100);
    prefs.GainCoins(1);
    EXPECT_EQ(store->GetInt("coin", 0), 101);
    EXPECT_EQ(prefs.coins(), 101);
    EXPECT_EQ(Run().coins(), 101);
}

TEST_F(PlayerPreferencesTest, CountersAreReadFromTheStoreEveryTime) {
    auto& prefs = Run();
    prefs.IncreaseLevel();
    prefs.IncreaseWinCount();
    prefs.IncreaseLoseCount();
    prefs.IncreaseLoseCount();
    EXPECT_EQ(store->GetInt("level", 0), 2);
    EXPECT_EQ(store->GetInt("win_count", 0), 1);
    EXPECT_EQ(store->GetInt("lose_count", 0), 2);
    // Writing the store directly does count here: the next increase reads 10 and stores 11, where
    // coins would have gone on from their cached value.
    store->SetInt("level", 10);
    prefs.IncreaseLevel();
    EXPECT_EQ(prefs.GetLevel(), 11);
}

/// The log lines of the current run that name `key`.
int LinesNaming(const std::vector<std::string>& lines, std::string_view key) {
    // The key is looked for with its quotes, so "coin" does not match a line that names a longer
    // key starting with the same letters.
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(fmt::format("\"{}\"", key)) != std::string::npos;
    }));
}

// One value put into the store as it is, and the value the next run must report for it.
struct StoredCase {
    std::string_view key;
    int stored;
    int read;
};
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kLimit = PlayerPreferences::kLimit;
// The level has a floor of 1 and the other keys a floor of 0. A launch count of -2 is read as 0
// and then becomes 1 because the run counts itself, while one above the limit is held at the limit
// even after that addition. Since kMax - 1 must read as kLimit, the limit lies below kMax and the
// read + 1 in the test cannot overflow.
const StoredCase kStoredCases[] = {
    {PlayerPreferences::LEVEL, 0, 1},           {PlayerPreferences::LEVEL, -7, 1},
    {PlayerPreferences::LEVEL, kMin, 1},        {PlayerPreferences::LEVEL, kMax, kLimit},
    {PlayerPreferences::LEVEL, kLimit, kLimit}, {PlayerPreferences::LEVEL, 5, 5},
    {PlayerPreferences::COIN, -1, 0},           {PlayerPreferences::COIN, kMax, kLimit},
    {PlayerPreferences::WIN_COUNT, -3, 0},      {PlayerPreferences::WIN_COUNT, kMax - 1, kLimit},
    {PlayerPreferences::LOSE_COUNT, kMin, 0},   {PlayerPreferences::LOSE_COUNT, kMax, kLimit},
    {PlayerPreferences::LAUNCH_COUNT, -2, 1},   {PlayerPreferences::LAUNCH_COUNT, kMax, kLimit},
};

// A file may hold what this game never wrote: each value is read as the nearest one the game can use,
// with one log line naming the key, and what is added onto it stops at the limit.
TEST_F(PlayerPreferencesTest, StoredValuesOutsideWhatTheGameUsesAreReadAsTheNearestSoundOne) {
    // The first Run() of a case only provides a store to write the raw value into; the second
    // makes a new instance that meets it. The cases share one data folder, so other keys keep what
    // earlier cases left, which is why log lines are counted by key.
    for (const StoredCase& c : kStoredCases) {
        SCOPED_TRACE(fmt::format("{} = {}", c.key, c.stored));
        Run();
        store->SetInt(c.key, c.stored);
        world.reset();
        std::vector<std::string> lines;
        auto& prefs = Run([&](const engine::TraceEvent& e) {
            if (e.kind == "log") lines.push_back(e.data.value("message", ""));
        });
        int read = 0;
        if (c.key == PlayerPreferences::LEVEL) {
            // The level is read twice on purpose: together with the line count at the end of the
            // case, this shows that a repeated read does not log the same bad value again.
            read = prefs.GetLevel();
            EXPECT_EQ(prefs.GetLevel(), read);
            prefs.IncreaseLevel();
            EXPECT_EQ(prefs.GetLevel(), std::min(read + 1, kLimit));
        } else if (c.key == PlayerPreferences::COIN) {
            read = prefs.coins();
            EXPECT_EQ(prefs.GetCoins(), read);
            // Adding kMax to a positive balance would overflow a plain int sum, yet the result
            // must stop at kLimit. Adding kMin to that then falls far below zero and must stop at
            // 0.
            prefs.GainCoins(kMax);
            EXPECT_EQ(prefs.coins(), kLimit);
            prefs.GainCoins(kMin);
            EXPECT_EQ(prefs.coins(), 0);
        } else if (c.key == PlayerPreferences::WIN_COUNT) {
            read = prefs.GetWinCount();
            prefs.IncreaseWinCount();
            EXPECT_EQ(prefs.GetWinCount(), std::min(read + 1, kLimit));
        } else if (c.key == PlayerPreferences::LOSE_COUNT) {
            read = prefs.GetLoseCount();
            prefs.IncreaseLoseCount();
            EXPECT_EQ(prefs.GetLoseCount(), std::min(read + 1, kLimit));
        } else {
            read = prefs.launchCount();  // the launch of this run is counted onto the value read
            EXPECT_EQ(store->GetInt(c.key, 0), read);
        }
        // A stored level of 0 is outside, while 0 would be fine for the other keys. A value equal
        // to kLimit is inside and must log nothing.
        const bool outside = c.stored < (c.key == PlayerPreferences::LEVEL ? 1 : 0) || c.stored > kLimit;
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(LinesNaming(lines, c.key), outside ? 1 : 0);
    }
}

TEST_F(PlayerPreferencesTest, PlayerName) {
    auto& prefs = Run();
    prefs.UpdatePlayerName("");
    EXPECT_TRUE(store->HasKey("player_name"));
    EXPECT_EQ(prefs.GetPlayerName(), "Player");
    prefs.UpdatePlayerName("Mara");
    EXPECT_EQ(prefs.GetPlayerName(), "Mara");
    EXPECT_EQ(store->GetString("player_name", ""), "Mara");
}

// A new run starts with skin 0 but does not write that 0, so the stored 2 stays until the next
// UpdateActiveSkin().
TEST_F(PlayerPreferencesTest, SkinIsStoredButNotReadBack) {
    auto& prefs = Run();
    prefs.UpdateActiveSkin(2);
    EXPECT_EQ(prefs.selectedSkinIndex(), 2);
    EXPECT_EQ(store->GetInt("active_skin", 0), 2);
    EXPECT_EQ(Run().selectedSkinIndex(), 0);
    EXPECT_EQ(store->GetInt("active_skin", 0), 2);
}

// Uses a bare world without the fixture, because Run() would give it a store.
TEST(PlayerPreferencesSingleton, NeedsAStoreBeforeFirstUse) {
    engine::World world;
    EXPECT_THROW(PlayerPreferences::Instance(world), std::logic_error);
}

// Separate processes, as separate runs of the game are.
std::string RunProcess(const std::filesystem::path& dataDir, const std::string& extra = "") {
    // The quotes keep a path with spaces together as one argument. The extra text is left unquoted
    // so that the shell splits "--skin 2" into an option and its value.
    std::string command = fmt::format("'{}' --data-dir '{}' {}", PREFS_RUN, dataDir.string(), extra);
    FILE* pipe = popen(command.c_str(), "r");
    // Failures come back as text in place of the output, so the caller's comparison fails and
    // shows the reason.
    if (pipe == nullptr) return "popen failed";
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    // pclose waits for the program to end, so its database file is closed before the caller starts
    // another run or opens the file itself.
    int status = pclose(pipe);
    return status == 0 ? output : fmt::format("exit status {}: {}", status, output);
}

TEST(PlayerPreferencesRuns, EachRunCountsOneLaunchAndStartsWithSkinZero) {
    testing_support::TempDir dir;
    const auto dataDir = dir / "data";
    EXPECT_EQ(RunProcess(dataDir, "--skin 2"), "launch 1 skin 2\n");
    EXPECT_EQ(RunProcess(dataDir), "launch 2 skin 0\n");

    // Both processes have ended, so the test opens their file directly. The skin is still 2
    // because the second run was given no skin and wrote none.
    engine::Log log;
    auto db = engine::Database::Open(dataDir / engine::kProgressFileName, log);
    engine::Store store(*db);
    EXPECT_EQ(store.GetInt("launch_count", 0), 2);
    EXPECT_EQ(store.GetInt("active_skin", 0), 2);
}

}  // namespace
