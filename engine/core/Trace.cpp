/*
 * Hands each emitted event, stamped with the clock, to every listener in the order they
 * subscribed, before Emit returns.
 */
#include "engine/core/Trace.h"

#include <algorithm>

namespace engine {

int TraceBus::Subscribe(Listener listener) {
    listeners.emplace_back(nextId, std::move(listener));
    return nextId++;
}

void TraceBus::Unsubscribe(int id) {
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

void TraceBus::Emit(std::string kind, nlohmann::json data) {
    // With no listeners the event is dropped before the clock functions are called.
    if (listeners.empty()) return;
    TraceEvent event{clockTime ? clockTime() : 0.0, clockFrame ? clockFrame() : 0, std::move(kind),
                     std::move(data)};
    // A listener may subscribe, unsubscribe or emit while we are walking.
    const auto snapshot = listeners;
    // A listener removed during this walk still gets this event; one added during it does not.
    for (const auto& entry : snapshot) entry.second(event);
}

void TraceBus::SetClock(std::function<double()> time, std::function<int64_t()> frame) {
    clockTime = std::move(time);
    clockFrame = std::move(frame);
}

}  // namespace engine
