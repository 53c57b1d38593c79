#include "apps/pourball/TraceFile.h"

#include <stdexcept>

namespace pourball {

nlohmann::json TraceLine(const engine::TraceEvent& e) {
    nlohmann::json line = {{"t", e.time}, {"frame", e.frame}, {"kind", e.kind}};
    if (e.data.is_object()) line.update(e.data);
    else if (!e.data.is_null()) line["data"] = e.data;
    return line;
}

TraceFile::TraceFile(engine::TraceBus& bus, const std::filesystem::path& path) : source(bus), out(path) {
    if (!out) throw std::runtime_error(path.string() + ": cannot write the trace file");
    subscription = source.Subscribe([this](const engine::TraceEvent& e) { out << TraceLine(e).dump() << '\n'; });
}

TraceFile::~TraceFile() { source.Unsubscribe(subscription); }

}  // namespace pourball
