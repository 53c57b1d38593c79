#pragma once
// The engine log: lines tagged by module, echoed to stderr and to the trace bus as "log" events.
#include <string>
#include <string_view>
#include <fmt/format.h>

namespace engine {

class TraceBus;

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    explicit Log(TraceBus* bus = nullptr) : trace(bus) {}
    void Write(LogLevel level, std::string_view module, std::string_view message);
    void Info(std::string_view module, std::string_view message) { Write(LogLevel::Info, module, message); }
    void Warning(std::string_view module, std::string_view message) { Write(LogLevel::Warning, module, message); }
    void Error(std::string_view module, std::string_view message) { Write(LogLevel::Error, module, message); }
    /// Lines below this level are not echoed to stderr (they still reach the trace bus).
    void SetEchoLevel(LogLevel level) { echoLevel = level; }
    void SetEcho(bool on) { echo = on; }

private:
    TraceBus* trace;
    LogLevel echoLevel = LogLevel::Info;
    bool echo = true;
};

}  // namespace engine
