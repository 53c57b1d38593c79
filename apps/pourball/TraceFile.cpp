#include "apps/pourball/TraceFile.h"

namespace pourball {

namespace {

// A process killed inside a write keeps only the pages the kernel had copied: one write can be cut where
// it crosses a page of the file. So a line that would cross one starts on the next page instead, after
// spaces that JSON readers skip; a kill between the two writes leaves those spaces after the last line.
constexpr size_t kPage = 4096;

}  // namespace

nlohmann::json TraceLine(const engine::TraceEvent& e) {
    nlohmann::json line = {{"t", e.time}, {"frame", e.frame}, {"kind", e.kind}};
    if (e.data.is_object()) line.update(e.data);
    else if (!e.data.is_null()) line["data"] = e.data;
    return line;
}

TraceFile::TraceFile(const std::filesystem::path& path) : out(path) {}

void TraceFile::Write(const engine::TraceEvent& event) {
    if (!firstFault.empty()) return;
    std::string text = TraceLine(event).dump();
    text += '\n';
    try {
        const size_t room = kPage - out.size() % kPage;
        if (text.size() > room && text.size() <= kPage) out.Write(std::string(room, ' '));
        out.Write(text);
    } catch (const OutputError& e) {
        firstFault = e.what();
    }
}

}  // namespace pourball
