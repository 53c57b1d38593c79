// Where the game finds its content, and the icon the install and the window show.
#include "apps/pourball/ContentDir.h"

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include "apps/pourball/AppIcon.h"
#include "tests/play/support/AppRun.h"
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

class ContentRun : public ::testing::Test, protected play::AppRun {
protected:
    std::filesystem::path overlay = dir / "mine";
    std::filesystem::path level = overlay / "Prefabs" / "Levels" / "Level1.json";
    ContentRun() { std::filesystem::create_directories(level.parent_path()); }
};

// A level file of a designer's folder that is not a plain file inside it is refused by name, without
// being read, and the game goes on running frames.
TEST_F(ContentRun, AFileThatIsNoPlainFileInsideTheFolderIsRefusedByName) {
    namespace fs = std::filesystem;
    const fs::path outside = dir / "elsewhere.json";
    std::ofstream(outside) << "{}";
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::string fault;
    } cases[] = {
        {"a link to a system file", [](const fs::path& f) { fs::create_symlink("/etc/passwd", f); },
         "leads outside the content folder (to /etc/passwd)"},
        {"a link out of the folder", [&](const fs::path& f) { fs::create_symlink("../../../elsewhere.json", f); },
         "leads outside the content folder (to " + outside.string() + ")"},
        // Sparse, so the test itself writes nothing much; a read of it would take all 3 GiB.
        {"a file of 3 GiB", [](const fs::path& f) { std::ofstream(f).close(); fs::resize_file(f, uintmax_t{3} << 30); },
         "longer than 16 MiB, too long for a content file"},
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }, "is a FIFO, not a file"},
        {"a socket",
         [](const fs::path& f) {
             const int s = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             ASSERT_LT(f.string().size(), sizeof address.sun_path);
             f.string().copy(address.sun_path, sizeof address.sun_path - 1);
             ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             close(s);
         },
         "is a socket, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(level);
        c.make(level);
        ASSERT_EQ(Launch("--frames 30 --content " + overlay.string() + " --trace " + (dir / "t.jsonl").string()), 0)
            << errors;
        const std::string trace = Read(dir / "t.jsonl");
        const std::string named = level.generic_string() + ": " + c.fault;
        EXPECT_NE(trace.find(named), std::string::npos) << "no log line \"" << named << "\" in\n" << trace.substr(0, 4000);
        EXPECT_EQ(trace.find("root:"), std::string::npos) << "the linked file was read";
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
