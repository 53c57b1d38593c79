/*
 * Checks how the data folder is chosen: an explicit override first, then XDG_DATA_HOME, then HOME.
 * The environment is passed in as a lookup function, so the real one is neither read nor changed.
 */
#include "engine/store/DataDir.h"

#include <map>
#include <optional>
#include <string>
#include <gtest/gtest.h>

namespace {

using engine::ResolveDataDir;

struct DirCase {
    const char* what;
    std::map<std::string, std::string> env;
    // Left empty when no override is given; a given one is used unchanged, without the game's
    // subfolder.
    std::optional<std::filesystem::path> override;
    std::filesystem::path expected;
};

TEST(DataDir, ResolvesInOrderOverrideXdgHome) {
    const DirCase kCases[] = {
        {"override wins", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/tmp/mine", "/tmp/mine"},
        {"relative override kept", {{"HOME", "/home/p"}}, "saves", "saves"},
        {"xdg data home", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, {}, "/xdg/pourball"},
        {"home fallback", {{"HOME", "/home/p"}}, {}, "/home/p/.local/share/pourball"},
        {"empty xdg ignored", {{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, {}, "/home/p/.local/share/pourball"},
        {"relative xdg ignored", {{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/p"}}, {},
         "/home/p/.local/share/pourball"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // Works like getenv: an unset name gives null, while a variable set to nothing gives an
        // empty string. The returned pointer stays valid because the table row outlives the call.
        auto env = [&c](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(ResolveDataDir(c.override, env), c.expected);
    }
}

TEST(DataDir, NoFolderWithoutHomeOrOverride) {
    auto none = [](const char*) -> const char* { return nullptr; };
    EXPECT_THROW(ResolveDataDir(std::nullopt, none), std::runtime_error);
    // With an override, the missing variables do not matter.
    EXPECT_EQ(ResolveDataDir(std::filesystem::path("/d"), none), "/d");
}

}  // namespace
