#pragma once
// The trace bus: notable events (object created or destroyed, sound played, UI state, analytics call,
// store write, log line) as JSON records. --trace FILE writes them as JSON lines; tests read the same bus.
#include <functional>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

namespace engine {

struct TraceEvent {
    double time = 0;     ///< scaled game time when emitted
    int64_t frame = 0;
    std::string kind;    ///< "object.created", "object.destroyed", "sound", "ui.state", "analytics", "store", "log", ...
    nlohmann::json data; ///< kind-specific fields
};

class TraceBus {
public:
    using Listener = std::function<void(const TraceEvent&)>;
    /// Returns an id for Unsubscribe.
    int Subscribe(Listener listener);
    void Unsubscribe(int id);
    void Emit(std::string kind, nlohmann::json data);
    /// Stamps events with the clock; set by the World.
    void SetClock(std::function<double()> time, std::function<int64_t()> frame);

private:
    std::vector<std::pair<int, Listener>> listeners;
    int nextId = 1;
    std::function<double()> clockTime;
    std::function<int64_t()> clockFrame;
};

}  // namespace engine
