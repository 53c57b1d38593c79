#pragma once
// Writes every event of a trace bus to a file, one JSON object per line:
// {"t": game seconds, "frame": n, "kind": "...", ...the event's own fields}.
#include <filesystem>
#include <fstream>
#include "engine/core/Trace.h"

namespace pourball {

/// One event as a trace line's object.
nlohmann::json TraceLine(const engine::TraceEvent& event);

class TraceFile {
public:
    /// Throws std::runtime_error when the file cannot be written.
    TraceFile(engine::TraceBus& bus, const std::filesystem::path& path);
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

private:
    engine::TraceBus& source;
    std::ofstream out;
    int subscription;
};

}  // namespace pourball
