#include "apps/pourball/TraceFile.h"

#include <stdexcept>

namespace pourball {

TraceFile::TraceFile(engine::TraceBus& bus, const std::filesystem::path& path) : source(bus), out(path) {
    if (!out) throw std::runtime_error(path.string() + ": cannot write the trace file");
    subscription = source.Subscribe([this](const engine::TraceEvent& e) {
        nlohmann::json line = {{"t", e.time}, {"frame", e.frame}, {"kind", e.kind}};
        if (e.data.is_object()) line.update(e.data);
        else if (!e.data.is_null()) line["data"] = e.data;
        // Flushed line by line: a run that is killed, or that waits idle, still shows all it did.
        out << line.dump() << std::endl;
    });
}

TraceFile::~TraceFile() { source.Unsubscribe(subscription); }

}  // namespace pourball
