#include "apps/pourball/TraceFile.h"

namespace pourball {

TraceFile::TraceFile(const std::filesystem::path& path) : out(path) {}

void TraceFile::Write(const engine::TraceEvent& event) {
    if (!firstFault.empty()) return;
    nlohmann::json line = {{"t", event.time}, {"frame", event.frame}, {"kind", event.kind}};
    if (event.data.is_object()) line.update(event.data);
    else if (!event.data.is_null()) line["data"] = event.data;
    std::string text = line.dump();
    text += '\n';
    try {
        out.Write(text);
    } catch (const OutputError& e) {
        firstFault = e.what();
    }
}

}  // namespace pourball
