/*
 * Turns each game event into one timestamped row, stores it, then mirrors it on the trace bus.
 * Both public calls go through Record, which leaves fields an event does not have unset. The trace
 * event carries no time of its own.
 */
#include "engine/services/Analytics.h"

#include <stdexcept>
#include <string>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {

Analytics::Analytics(Database& db, const Time& wallClock, TraceBus& bus)
    : table(db), clock(wallClock), trace(bus) {}

Analytics& Analytics::Of(World& world) {
    auto* analytics = world.GetSystem<Analytics>();
    if (analytics == nullptr)
        throw std::logic_error("Analytics: no analytics service was added to the world");
    return *analytics;
}

void Analytics::GameStarted(std::string_view level) {
    Record(kGameStarted, level, std::nullopt, std::nullopt);
}

void Analytics::GameFinished(bool completed, float score, std::string_view level) {
    Record(kGameFinished, level, completed, double{score});
}

void Analytics::Record(std::string_view event, std::string_view level, std::optional<bool> completed,
                       std::optional<double> score) {
    WallClockTime now = clock.Now();
    AnalyticsRow row;
    // Zero padding keeps the width fixed, as in "2024-03-07 09:05:02", so comparing the texts also
    // compares the times.
    row.time = fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", now.year, now.month, now.day, now.hour,
                           now.minute, now.second);
    row.event = event;
    row.level = level;
    row.completed = completed;
    row.score = score;
    // Stored first, so an exception from Append leaves no trace event for a row that was not kept.
    table.Append(row);
    nlohmann::json data = {{"event", row.event}, {"level", row.level}};
    // An unset field is left out of the event rather than sent as null.
    if (row.completed) data["completed"] = *row.completed;
    if (row.score) data["score"] = *row.score;
    trace.Emit("analytics", std::move(data));
}

}  // namespace engine
