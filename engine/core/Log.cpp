/*
 * Sends a line to two independent outputs: stderr, subject to the echo switch and level, and the
 * trace bus, if one was given.
 */
#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/Trace.h"

namespace engine {
namespace {

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    // Reached only by a value outside the enum.
    return "info";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view module, std::string_view message) {
    if (echo && level >= echoLevel) fmt::print(stderr, "[{}] {}: {}\n", LevelName(level), module, message);
    if (trace) trace->Emit("log", {{"level", LevelName(level)}, {"module", module}, {"message", message}});
}

}  // namespace engine
