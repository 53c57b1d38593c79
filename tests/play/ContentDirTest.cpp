// Where the game finds its content, and the icon the install and the window show.
#include "apps/pourball/ContentDir.h"

#include <map>
#include <string>
#include <gtest/gtest.h>
#include "apps/pourball/AppIcon.h"
#include "tests/support/TempDir.h"

namespace {

using pourball::FindContentDir;

// The folder is worked out from the path of the binary: usr/bin leads to usr/share/pourball, and a
// build folder to the content folder beside the binary. The variable, when set, goes before both.
TEST(ContentDir, FoundFromTheBinaryOrTheEnvironment) {
    testing_support::TempDir root;
    const auto installed = root / "usr/share/pourball", built = root / "build/content", own = root / "mine";
    // All three folders exist from the start, so each result shows which rule was applied and not
    // merely which folder was there.
    for (const auto& dir : {installed, built, own}) std::filesystem::create_directories(dir);
    std::map<std::string, std::string> vars;
    // Behaves like getenv, with null for an unset name. The returned text belongs to the map and
    // is valid until that entry changes.
    auto env = [&vars](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(FindContentDir(root / "usr/bin/pourball", env), installed);
    EXPECT_EQ(FindContentDir(root / "build/pourball", env), built);
    vars["POURBALL_CONTENT"] = "";
    EXPECT_EQ(FindContentDir(root / "usr/bin/pourball", env), installed) << "an empty variable is unset";
    vars["POURBALL_CONTENT"] = own.string();
    EXPECT_EQ(FindContentDir(root / "usr/bin/pourball", env), own);

    // A variable naming a missing folder is an error. It does not fall back to the installed
    // folder, although that one exists.
    vars["POURBALL_CONTENT"] = (root / "nothing").string();
    EXPECT_THROW(FindContentDir(root / "usr/bin/pourball", env), std::runtime_error);
    vars.clear();
    try {
        FindContentDir(root / "elsewhere/bin/pourball", env);
        FAIL() << "no content folder exists there";
    } catch (const std::runtime_error& e) {
        // The message has to name the folder that was searched, so a player can see where the
        // content was expected.
        EXPECT_NE(std::string(e.what()).find((root / "elsewhere/share/pourball").string()), std::string::npos);
    }
}

TEST(AppIcon, OpaqueTileWithClearCorners) {
    for (int size : {48, 128, 256}) {
        SCOPED_TRACE(size);
        const pourball::IconPixels icon = pourball::PaintAppIcon(size);
        ASSERT_EQ(icon.rgba.size(), static_cast<size_t>(size) * size * 4);
        // Pixels lie row by row, four bytes each with alpha last. At size 48 the centre (24, 24)
        // is byte (24 * 48 + 24) * 4 + 3 = 4707.
        auto alpha = [&](int x, int y) { return icon.rgba[(static_cast<size_t>(y) * size + x) * 4 + 3]; };
        EXPECT_EQ(alpha(0, 0), 0);
        EXPECT_EQ(alpha(size - 1, size - 1), 0);
        EXPECT_EQ(alpha(size / 2, size / 2), 255);
        // The ball near the top is red, the sky beside it blue.
        const uint8_t* ball = &icon.rgba[(static_cast<size_t>(size / 4) * size + size / 2) * 4];
        EXPECT_GT(ball[0], ball[2]);
        // Same row as the ball, a quarter of the way down, but an eighth of the way across instead
        // of half.
        const uint8_t* sky = &icon.rgba[(static_cast<size_t>(size / 4) * size + size / 8) * 4];
        EXPECT_GT(sky[2], sky[0]);
    }
    EXPECT_THROW(pourball::PaintAppIcon(0), std::invalid_argument);
}

}  // namespace
