#pragma once
// A parameterless event: listeners run in the order they were added. A listener added or removed while
// the event is raised takes effect from the next Invoke.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class Event {
public:
    using Listener = std::function<void()>;

    /// Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        listeners.push_back({++lastId, std::move(listener)});
        return lastId;
    }
    void RemoveListener(int id) { std::erase_if(listeners, [id](const Entry& e) { return e.id == id; }); }
    void RemoveAllListeners() { listeners.clear(); }
    int listenerCount() const { return static_cast<int>(listeners.size()); }

    /// Runs every listener; an exception from one stops the rest and propagates to the caller.
    void Invoke() const {
        const std::vector<Entry> snapshot = listeners;  // listeners may change the list
        for (const Entry& e : snapshot) e.listener();
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> listeners;
    int lastId = 0;
};

}  // namespace engine
