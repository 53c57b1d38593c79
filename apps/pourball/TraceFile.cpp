#include "apps/pourball/TraceFile.h"

namespace pourball {

namespace {

// A process killed inside a write keeps only the pages the kernel had copied: one write can be cut where
// it crosses a page of the file. So a line that would cross one starts on the next page instead, after
// spaces that JSON readers skip; a kill between the two writes leaves those spaces after the last line.
constexpr size_t kPage = 4096;

}  // namespace

TraceFile::TraceFile(const std::filesystem::path& path) : out(path) {}

void TraceFile::Write(const engine::TraceEvent& event) {
    if (!firstFault.empty()) return;
    nlohmann::json line = {{"t", event.time}, {"frame", event.frame}, {"kind", event.kind}};
    if (event.data.is_object()) line.update(event.data);
    else if (!event.data.is_null()) line["data"] = event.data;
    std::string text = line.dump();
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
