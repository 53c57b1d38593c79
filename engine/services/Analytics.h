#pragma once
// The game's analytics: the game-started and game-finished calls, kept as rows in the progress database
// (nothing leaves the machine) and shown on the trace bus as "analytics" events.
#include <optional>
#include <string_view>
#include "engine/core/World.h"
#include "engine/store/AnalyticsTable.h"

namespace engine {

class Analytics : public System {
public:
    /// Rows go to `db`, stamped with the wall clock of `wallClock`; all three must outlive the service.
    Analytics(Database& db, const Time& wallClock, TraceBus& bus);

    /// The service added to `world`; throws std::logic_error when the app did not add one.
    static Analytics& Of(World& world);

    void GameStarted(std::string_view level);
    void GameFinished(bool completed, float score, std::string_view level);

    static constexpr std::string_view kGameStarted = "game_started";
    static constexpr std::string_view kGameFinished = "game_finished";

private:
    void Record(std::string_view event, std::string_view level, std::optional<bool> completed,
                std::optional<double> score);

    AnalyticsTable table;
    const Time& clock;
    TraceBus& trace;
};

}  // namespace engine
