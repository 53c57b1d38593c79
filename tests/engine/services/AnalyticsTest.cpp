/*
 * Checks that each analytics call becomes one row in the progress database and one event on the
 * world's trace. The service is added to a World as a system and writes through the Database it
 * was given; the tests read the rows back with AnalyticsTable and collect the trace events in a
 * vector.
 */
#include "engine/services/Analytics.h"

#include <vector>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include "engine/store/AnalyticsTable.h"
#include "engine/store/Database.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Analytics;
using engine::AnalyticsRow;

class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsTest() {
        world.log().SetEcho(false);
        // The trace carries events of other kinds too, so only the analytics ones are kept.
        world.trace().Subscribe([this](const engine::TraceEvent& e) {
            if (e.kind == "analytics") traced.push_back(e.data);
        });
    }

    // Formats the world's clock with zero padding, in the same form as the stored time stamp.
    std::string Now() {
        engine::WallClockTime t = world.time().Now();
        return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute,
                           t.second);
    }

    // Order matters: the database needs the folder and the world's log, and the service needs the
    // database.
    testing_support::TempDir dir;
    engine::World world;
    std::unique_ptr<engine::Database> db = engine::Database::Open(dir / "progress.db", world.log());
    Analytics& analytics = world.AddSystem(std::make_unique<Analytics>(*db, world.time(), world.trace()));
    std::vector<nlohmann::json> traced;
};

// The stamp comes from the world's wall clock (simulated here), not the machine's.
TEST_F(AnalyticsTest, CallsBecomeRowsWithTheirArguments) {
    // No frame runs between the calls, so the clock stands still and one stamp fits all three
    // rows.
    const std::string startedAt = Now();
    Analytics::Of(world).GameStarted("7");
    Analytics::Of(world).GameFinished(true, 1.0f, "7");
    Analytics::Of(world).GameFinished(false, 0.0f, "12");

    const std::vector<AnalyticsRow> expected = {
        {startedAt, "game_started", "7", std::nullopt, std::nullopt},
        {startedAt, "game_finished", "7", true, 1.0},
        {startedAt, "game_finished", "12", false, 0.0},
    };
    EXPECT_EQ(engine::AnalyticsTable(*db).ReadAll(), expected);
}

TEST_F(AnalyticsTest, RowsStayInTheFileAcrossRuns) {
    analytics.GameStarted("3");
    const auto file = db->path();
    // Opened while the first connection is still open, so the row must have been committed by the
    // call itself.
    auto reopened = engine::Database::Open(file, world.log());
    auto rows = engine::AnalyticsTable(*reopened).ReadAll();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].level, "3");
}

TEST_F(AnalyticsTest, CallsAreShownOnTheTrace) {
    analytics.GameStarted("2");
    analytics.GameFinished(false, 0.0f, "2");
    ASSERT_EQ(traced.size(), 2u);
    // The start event leaves out the completed and score keys instead of sending them as null.
    EXPECT_EQ(traced[0], (nlohmann::json{{"event", "game_started"}, {"level", "2"}}));
    EXPECT_EQ(traced[1], (nlohmann::json{
                             {"event", "game_finished"}, {"level", "2"}, {"completed", false}, {"score", 0.0}}));
}

TEST(AnalyticsService, OfAWorldWithoutItThrows) {
    engine::World world;
    EXPECT_THROW(Analytics::Of(world), std::logic_error);
}

}  // namespace
