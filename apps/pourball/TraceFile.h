#pragma once
// Writes trace events to a file, one JSON object per line:
// {"t": game seconds, "frame": n, "kind": "...", ...the event's own fields}.
// Each line goes to the kernel whole as soon as it is made, so a killed run leaves every event up to
// the kill and no half line.
#include <filesystem>
#include <string>
#include "apps/pourball/OutputFile.h"
#include "engine/core/Trace.h"

namespace pourball {

/// One event as a trace line's object.
nlohmann::json TraceLine(const engine::TraceEvent& event);

class TraceFile {
public:
    /// Throws OutputError when the file cannot be made.
    explicit TraceFile(const std::filesystem::path& path);

    /// Writes one line. Never throws: it runs inside the engine's event calls. After a failed write
    /// nothing more is written and fault() says why.
    void Write(const engine::TraceEvent& event);
    /// Writes every event of the bus from now on; this file must outlive the bus.
    engine::TraceBus::Listener Listener() {
        return [this](const engine::TraceEvent& event) { Write(event); };
    }
    /// Empty while every line was written, else "FILE: reason".
    const std::string& fault() const { return firstFault; }

private:
    OutputFile out;
    std::string firstFault;
};

}  // namespace pourball
