// The store on a disk that fills up: a write that cannot reach the file is kept and answered in memory,
// named once, and committed with the next write once there is room; a disk full at start is played from.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/store/AnalyticsTable.h"
#include "engine/store/Database.h"
#include "engine/store/Store.h"
#include "tests/support/SmallDisk.h"

namespace {

using engine::Database;
using engine::Store;

class FullDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        disk = testing_support::SmallDisk::Mount(size_t{256} << 10, why);
        if (!disk) GTEST_SKIP() << why;
        log.SetEcho(false);
        bus.Subscribe([this](const engine::TraceEvent& e) {
            if (e.kind == "log") lines.push_back(e.data.dump());
        });
        file = disk->root() / "data" / "progress.db";
    }
    static std::string Bytes(const std::filesystem::path& f) {
        std::stringstream text;
        text << std::ifstream(f, std::ios::binary).rdbuf();
        return text.str();
    }

    std::unique_ptr<testing_support::SmallDisk> disk;
    std::filesystem::path file;
    engine::TraceBus bus;
    engine::Log log{&bus};
    std::vector<std::string> lines;
};

TEST_F(FullDiskTest, AFailedWriteIsKeptNamedOnceAndCommittedWithTheNextOne) {
    auto db = Database::Open(file, log);
    Store store(*db);
    engine::AnalyticsTable rows(*db);
    std::vector<std::string> failures;
    db->SetFailureObserver([&](const std::string& fault) { failures.push_back(fault); });
    store.SetInt("level", 1);
    store.AddInt("coin", 10, 0, 0, 1000);

    disk->Fill();
    store.SetInt("level", 2);
    EXPECT_EQ(store.AddInt("coin", 5, 0, 0, 1000), 15);
    rows.Append({"2027-01-01 10:00:00", "game_finished", "1", true, 1.0});
    store.SetString("player_name", "Ada");
    ASSERT_EQ(failures.size(), 1u) << "named once for the whole spell";
    EXPECT_NE(failures[0].find("full"), std::string::npos) << failures[0];
    EXPECT_EQ(db->writeFault(), failures[0]);
    EXPECT_TRUE(store.unsaved());
    // Reads answer what was kept.
    EXPECT_EQ(store.GetInt("level", 0), 2);
    EXPECT_EQ(store.GetInt("coin", 0), 15);
    EXPECT_EQ(store.GetString("player_name", ""), "Ada");
    EXPECT_EQ(rows.ReadAll().size(), 1u);

    disk->Free();
    store.AddInt("coin", 1, 0, 0, 1000);
    rows.Append({"2027-01-01 10:00:01", "game_started", "2", std::nullopt, std::nullopt});
    EXPECT_FALSE(store.unsaved());
    EXPECT_EQ(failures.size(), 1u);

    // A connection of its own sees it all in the file.
    auto other = Database::Open(file, log);
    Store stored(*other);
    EXPECT_EQ(stored.GetInt("level", 0), 2);
    EXPECT_EQ(stored.GetInt("coin", 0), 16);
    EXPECT_EQ(stored.GetString("player_name", ""), "Ada");
    EXPECT_EQ(engine::AnalyticsTable(*other).ReadAll().size(), 2u);
}

TEST_F(FullDiskTest, AStoreOnAFullDiskAtStartIsPlayedFromAndKept) {
    {
        auto db = Database::Open(file, log);
        Store(*db).SetInt("level", 3);
    }
    const std::string before = Bytes(file);
    disk->Fill();
    lines.clear();
    auto db = Database::Open(file, log);
    EXPECT_TRUE(db->readOnly());
    EXPECT_TRUE(db->movedAside().empty());
    Store store(*db);
    EXPECT_EQ(store.GetInt("level", 0), 3);
    store.SetInt("level", 4);
    EXPECT_EQ(store.GetInt("level", 0), 4);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("progress will not be saved"), std::string::npos) << lines[0];
    EXPECT_EQ(Bytes(file), before);
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos) << entry.path();
}

TEST_F(FullDiskTest, NoRoomForANewStoreIsPlayedFromMemory) {
    std::filesystem::create_directories(file.parent_path());
    disk->Fill();
    auto db = Database::Open(file, log);
    EXPECT_TRUE(db->readOnly());
    Store store(*db);
    store.SetInt("level", 2);
    EXPECT_EQ(store.GetInt("level", 0), 2);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("progress will not be saved"), std::string::npos) << lines[0];
}

}  // namespace
