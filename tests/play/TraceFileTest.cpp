// The trace file: each event is in the file as a whole line as soon as it is written, no line straddles
// a page of the file, and a failed write is kept as the file's fault instead of thrown into the engine.
#include "apps/pourball/TraceFile.h"

#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "tests/play/support/AppRun.h"

namespace {

engine::TraceEvent Event(int frame, size_t padding) {
    return {frame / 60.0, frame, "note", {{"text", std::string(padding, 'x')}}};
}

TEST(TraceFileTest, EachLineIsInTheFileWholeAsSoonAsItIsWritten) {
    testing_support::TempDir dir;
    pourball::TraceFile trace(dir / "trace.jsonl");
    constexpr size_t kPage = 4096;
    std::vector<size_t> sizes;
    for (int frame = 0; frame < 400; ++frame) {
        // Line lengths that fall across page ends in many ways.
        trace.Write(Event(frame, static_cast<size_t>(frame * 37 % 300)));
        const std::string text = play::AppRun::Read(dir / "trace.jsonl");
        ASSERT_EQ(text.back(), '\n') << "frame " << frame;
        // The last line, after any spaces that moved it to a fresh page.
        const size_t start = text.find('{', text.rfind('\n', text.size() - 2) + 1);
        ASSERT_EQ(start / kPage, (text.size() - 1) / kPage) << "the line of frame " << frame << " straddles a page";
        const auto line = nlohmann::json::parse(text.substr(start));
        EXPECT_EQ(line["frame"], frame);
        EXPECT_EQ(line["kind"], "note");
    }
    EXPECT_EQ(trace.fault(), "");
}

TEST(TraceFileTest, AFailedWriteBecomesTheFault) {
    pourball::TraceFile trace("/dev/full");
    trace.Write(Event(1, 10));
    EXPECT_EQ(trace.fault(), "/dev/full: cannot write: No space left on device");
    trace.Write(Event(2, 10));
    EXPECT_EQ(trace.fault(), "/dev/full: cannot write: No space left on device");
}

}  // namespace
