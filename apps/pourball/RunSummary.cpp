/*
 * Remembers the latest UI state seen on the trace bus and formats it into the closing line.
 */
#include "apps/pourball/RunSummary.h"

#include <fmt/format.h>

namespace pourball {

RunSummary::RunSummary(engine::TraceBus& trace) : bus(trace) {
    // The callback captures `this`, so the destructor must unsubscribe before the object goes.
    subscription = bus.Subscribe([this](const engine::TraceEvent& e) {
        // Until a matching event arrives, the state stays "none".
        if (e.kind == "ui.state" && e.data.contains("state")) uiState = e.data["state"].get<std::string>();
    });
}

RunSummary::~RunSummary() { bus.Unsubscribe(subscription); }

std::string RunSummary::Text(int64_t frames, double gameSeconds, int level, const std::filesystem::path& storeFile,
                             const std::filesystem::path& contentDir) const {
    return fmt::format("pourball: ran {} frames ({:.1f} s of game time); level {}, UI state {}; store {}; content {}",
                       frames, gameSeconds, level, uiState, storeFile.string(), contentDir.string());
}

}  // namespace pourball
