#pragma once
// The progress folder of the web build lives in the browser's IndexedDB: the page mounts it (emscripten's
// IDBFS) and loads it before the game starts, and this copies it back after every committed write, which
// the store and the analytics table announce on the trace bus. Where IndexedDB cannot be used (private
// mode, quota) the folder stays in memory and the page says so; so it does when a write fails.
#include <string>
#include "engine/core/Trace.h"

namespace engine {

class BrowserStorage {
public:
    /// The folder the page mounted for the progress database.
    static constexpr const char* kFolder = "/data";

    /// Why progress is kept in memory only, or empty when it persists.
    static std::string Problem();
    /// Shows `text` small on the page, over the game.
    static void ShowNote(const std::string& text);

    explicit BrowserStorage(TraceBus& bus);
    ~BrowserStorage();
    BrowserStorage(const BrowserStorage&) = delete;
    BrowserStorage& operator=(const BrowserStorage&) = delete;

private:
    TraceBus& bus;
    int subscription;
};

}  // namespace engine
