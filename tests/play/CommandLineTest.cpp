// The pourball command line: what each flag sets, and the message a bad one gets, from the parser and
// from the real executable.
#include "apps/pourball/CommandLine.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include "tests/play/support/AppRun.h"

namespace {

using pourball::ParseCommandLine;

TEST(CommandLine, FlagsSetTheirOptions) {
    auto r = ParseCommandLine({"--headless", "--frames", "120", "--seed", "42", "--data-dir", "/tmp/d",
                               "--trace", "t.jsonl", "--script", "s.jsonl", "--screenshot", "p.png",
                               "--content", "mine", "--level", "7"});
    ASSERT_EQ(r.error, "");
    const auto& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_FALSE(o.seconds);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.traceFile, "t.jsonl");
    EXPECT_EQ(o.scriptFile, "s.jsonl");
    EXPECT_EQ(o.screenshotFile, "p.png");
    EXPECT_EQ(o.contentDir, "mine");
    EXPECT_EQ(o.level, 7);
    const auto bot = ParseCommandLine({"--headless", "--bot", "20", "--bot-mistakes", "0.25"}).options;
    EXPECT_EQ(bot.botLevels, 20);
    EXPECT_EQ(bot.botMistakes, 0.25);

    auto defaults = ParseCommandLine({}).options;
    EXPECT_FALSE(defaults.headless);
    EXPECT_EQ(defaults.seed, 1u);
    EXPECT_FALSE(defaults.frames || defaults.seconds || defaults.dataDir || defaults.traceFile);
    EXPECT_EQ(defaults.level, 0) << "the stored progress decides";
    EXPECT_EQ(ParseCommandLine({"--seconds", "2.5"}).options.seconds, 2.5);
    EXPECT_TRUE(ParseCommandLine({"--help"}).options.help);
    EXPECT_TRUE(ParseCommandLine({"--version"}).options.version);
    EXPECT_FALSE(defaults.fullScreen);
    EXPECT_EQ(ParseCommandLine({"--fullscreen"}).options.fullScreen, true);
    EXPECT_EQ(ParseCommandLine({"--windowed"}).options.fullScreen, false);
}

struct BadCase {
    std::vector<std::string> args;
    const char* error;
};

TEST(CommandLine, BadInputNamesTheFault) {
    const BadCase cases[] = {
        {{"--bogus"}, "unknown argument '--bogus'"},
        {{"headless"}, "unknown argument 'headless'"},
        {{"--frames"}, "--frames needs a whole number of frames, 0 or more"},
        {{"--frames", "-3"}, "--frames needs a whole number of frames, 0 or more"},
        {{"--frames", "12x"}, "--frames needs a whole number of frames, 0 or more"},
        {{"--seconds", "soon"}, "--seconds needs a number of seconds from 0 to 1000000"},
        {{"--seconds", "-1"}, "--seconds needs a number of seconds from 0 to 1000000"},
        {{"--seconds", "inf"}, "--seconds needs a number of seconds from 0 to 1000000"},
        {{"--seconds", "nan"}, "--seconds needs a number of seconds from 0 to 1000000"},
        {{"--seconds", "1e300"}, "--seconds needs a number of seconds from 0 to 1000000"},
        {{"--seconds", "1000000.5"}, "--seconds needs a number of seconds from 0 to 1000000"},
        {{"--seed", "-1"}, "--seed needs a whole number, 0 or more"},
        {{"--data-dir"}, "--data-dir needs a folder"},
        {{"--trace", ""}, "--trace needs a file"},
        {{"--content"}, "--content needs a folder"},
        {{"--level"}, "--level needs a level number, 1 or more"},
        {{"--level", "0"}, "--level needs a level number, 1 or more"},
        {{"--level", "three"}, "--level needs a level number, 1 or more"},
        {{"--headless", "--bot", "0"}, "--bot needs a whole number of levels, 1 or more"},
        {{"--bot", "3"}, "--bot needs --headless"},
        {{"--headless", "--bot", "3", "--bot-mistakes", "1.5"}, "--bot-mistakes needs a probability, 0 to 1"},
        {{"--headless", "--bot-mistakes", "0.5"}, "--bot-mistakes needs --bot"},
        {{"--frames", "10", "--seconds", "1"}, "--frames and --seconds cannot be used together"},
        {{"--fullscreen", "--windowed"}, "--fullscreen and --windowed cannot be used together"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(ParseCommandLine(c.args).error, c.error);
    }
}

TEST(CommandLine, UsageListsEveryFlag) {
    const std::string usage = pourball::Usage();
    for (const char* flag : {"--headless", "--frames", "--seconds", "--seed", "--data-dir", "--trace", "--script",
                             "--screenshot", "--content", "--level", "--bot", "--bot-mistakes", "--help", "--version",
                             "--fullscreen", "--windowed"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

// AppRun supplies the temporary folder, Launch, Write and the captured error text. Protected
// inheritance is enough, because each TEST_F body belongs to a class derived from this one.
class CommandLineRun : public ::testing::Test, protected play::AppRun {};

// Each bad input is refused before any frame runs, with one line naming it, and exit code 2.
TEST_F(CommandLineRun, BadInputStopsTheRunWithExitCodeTwo) {
    const std::string folder = dir.path().string();
    const std::string missing = (dir / "no" / "such" / "folder").string();
    // Nobody writes to the FIFO: a run that opened it for reading would wait for ever.
    const std::string fifo = (dir / "fifo").string(), large = (dir / "large.jsonl").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::ofstream(large).close();
    std::filesystem::resize_file(large, (uintmax_t{16} << 20) + 1);
    const struct {
        std::string arguments;
        std::string firstLine;
    } cases[] = {
        {"--script " + folder, folder + ": is a folder"},
        {"--script /dev/zero", "/dev/zero: is a device, not a file"},
        {"--script " + fifo, fifo + ": is a FIFO, not a file"},
        {"--script " + large, large + ": longer than 16 MiB, too long for a script"},
        {"--seconds inf", "--seconds needs a number of seconds from 0 to 1000000"},
        {"--seconds 1e300", "--seconds needs a number of seconds from 0 to 1000000"},
        {"--trace " + missing + "/t.jsonl", missing + "/t.jsonl: cannot open for writing: No such file or directory"},
        {"--trace " + folder, folder + ": cannot open for writing: Is a directory"},
        {"--screenshot " + missing + "/p.png",
         missing + "/p.png: cannot open for writing: No such file or directory"},
        {"--screenshot " + folder, folder + ": cannot open for writing: Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(Launch("--frames 1 " + c.arguments), 2);
        EXPECT_EQ(errors.substr(0, errors.find('\n')), "pourball: " + c.firstLine);
    }
}

TEST_F(CommandLineRun, ABadScriptValueIsRefusedWithItsLine) {
    // Each value is well-formed JSON but outside its field's range. The cell number 99999999999
    // does not fit in 32 bits, so it must be refused by its size and not cut down to something
    // that passes.
    const struct {
        const char* line;
        const char* fault;
    } cases[] = {
        {R"({"t": 1e300, "event": "key_down", "key": "H"})", "\"t\" must be from 0 to 1000000"},
        {R"({"t": 1, "event": "swipe", "cell": [99999999999, 2], "direction": "Up"})",
         "\"cell\" i must be from -1000 to 1000"},
        {R"({"t": 1, "event": "pointer_down", "x": 1e300, "y": 2})", "\"x\" must be from -1000000 to 1000000"},
        {R"({"t": 1, "event": "touch_began", "finger": -1, "x": 1, "y": 2})", "\"finger\" must be from 0 to 255"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string file = Write("moves.jsonl", std::string("{\"t\": 0, \"event\": \"key_down\", \"key\": \"H\"}\n") + c.line);
        EXPECT_EQ(Launch("--script " + file), 2);
        // The whole error text is compared here, so nothing may follow the one line.
        EXPECT_EQ(errors, "pourball: " + file + ":2: " + c.fault + "\n");
    }
}

// A write that fails while the run goes on (a full disk) is named, and the run fails.
TEST_F(CommandLineRun, AFullDiskFailsTheRun) {
    for (const char* flag : {"--trace", "--screenshot"}) {
        SCOPED_TRACE(flag);
        // /dev/full opens normally and fails on writing with "no space left". The run therefore
        // gets past the check made at the start and ends with exit code 1, where a file that
        // cannot be opened gives 2.
        EXPECT_EQ(Launch(std::string("--frames 2 ") + flag + " /dev/full"), 1);
        EXPECT_EQ(errors, "pourball: /dev/full: cannot write: No space left on device\n");
    }
}

}  // namespace
