#pragma once
// The closing lines of a run: how far it went, what the player reached, and where the files are, so a
// headless run says what it did.
#include <cstdint>
#include <filesystem>
#include <string>
#include "engine/core/Trace.h"

namespace pourball {

class RunSummary {
public:
    /// Listens on `trace` for UI states from now on; `trace` must outlive the summary.
    explicit RunSummary(engine::TraceBus& trace);
    ~RunSummary();
    RunSummary(const RunSummary&) = delete;
    RunSummary& operator=(const RunSummary&) = delete;

    /// One line, for example "ran 600 frames (10.0 s); level 2, UI MainMenu; store /d/progress.db; content /c".
    std::string Text(int64_t frames, double gameSeconds, int level, const std::filesystem::path& storeFile,
                     const std::filesystem::path& contentDir) const;

private:
    engine::TraceBus& bus;
    int subscription = 0;
    std::string uiState = "none";  ///< the last UI state the trace showed
};

}  // namespace pourball
