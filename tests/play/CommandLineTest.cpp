// The pourball command line: what each flag sets, and the message a bad one gets.
#include "apps/pourball/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using pourball::ParseCommandLine;

TEST(CommandLine, FlagsSetTheirOptions) {
    auto r = ParseCommandLine({"--headless", "--frames", "120", "--seed", "42", "--data-dir", "/tmp/d",
                               "--trace", "t.jsonl", "--script", "s.jsonl", "--screenshot", "p.png",
                               "--content", "mine"});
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
    const auto bot = ParseCommandLine({"--headless", "--bot", "20", "--bot-mistakes", "0.25"}).options;
    EXPECT_EQ(bot.botLevels, 20);
    EXPECT_EQ(bot.botMistakes, 0.25);

    auto defaults = ParseCommandLine({}).options;
    EXPECT_FALSE(defaults.headless);
    EXPECT_EQ(defaults.seed, 1u);
    EXPECT_FALSE(defaults.frames || defaults.seconds || defaults.dataDir || defaults.traceFile);
    EXPECT_EQ(ParseCommandLine({"--seconds", "2.5"}).options.seconds, 2.5);
    EXPECT_TRUE(ParseCommandLine({"--help"}).options.help);
    EXPECT_TRUE(ParseCommandLine({"--version"}).options.version);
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
        {{"--seconds", "soon"}, "--seconds needs a number of seconds, 0 or more"},
        {{"--seconds", "-1"}, "--seconds needs a number of seconds, 0 or more"},
        {{"--seed", "-1"}, "--seed needs a whole number, 0 or more"},
        {{"--data-dir"}, "--data-dir needs a folder"},
        {{"--trace", ""}, "--trace needs a file"},
        {{"--content"}, "--content needs a folder"},
        {{"--headless", "--bot", "0"}, "--bot needs a whole number of levels, 1 or more"},
        {{"--bot", "3"}, "--bot needs --headless"},
        {{"--headless", "--bot", "3", "--bot-mistakes", "1.5"}, "--bot-mistakes needs a probability, 0 to 1"},
        {{"--headless", "--bot-mistakes", "0.5"}, "--bot-mistakes needs --bot"},
        {{"--frames", "10", "--seconds", "1"}, "--frames and --seconds cannot be used together"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(ParseCommandLine(c.args).error, c.error);
    }
}

TEST(CommandLine, UsageListsEveryFlag) {
    const std::string usage = pourball::Usage();
    for (const char* flag : {"--headless", "--frames", "--seconds", "--seed", "--data-dir", "--trace", "--script",
                             "--screenshot", "--content", "--bot", "--bot-mistakes", "--help", "--version"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

}  // namespace
