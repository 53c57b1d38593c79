// The real window under an X server of its own (Xvfb): taking the focus away pauses the game, and the
// frame loop then waits without running frames until the focus comes back. A real window runs on the
// wall clock, so this test waits for what it expects (with deadlines) on the trace file's changes.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "tests/support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;
// Each wait starts its own 30 s, so this bounds a single wait rather than the whole test.
constexpr auto kDeadline = std::chrono::seconds(30);
constexpr int kIdleMilliseconds = 1000;

// Starts a program found through PATH and returns its pid at once, or -1 when the fork fails. The
// child's standard output goes to `outFd` and its descriptor 3 to `extraFd`; a negative value
// leaves that descriptor as inherited.
pid_t Spawn(const std::vector<std::string>& args, int outFd, int extraFd = -1) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (outFd >= 0) dup2(outFd, 1);
    if (extraFd >= 0) dup2(extraFd, 3);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when exec fails. `_exit` ends the child without running the exit handlers or
    // flushing the buffers it copied from the test process.
    _exit(127);
}

// Reads the whole file afresh on each call. The game may be in the middle of writing a line, so
// text that does not parse is dropped instead of throwing; a later call picks the line up once it
// is complete.
std::vector<nlohmann::json> ReadTrace(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded()) lines.push_back(std::move(j));
    }
    return lines;
}

class WindowFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        xvfb = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "800x1000x24", "-nolisten", "tcp"}, -1, fds[1]);
        // With the parent's write end closed, the read below meets end of file if Xvfb exits
        // without reporting. Left open, it would block forever.
        close(fds[1]);
        std::string number;
        for (char c; read(fds[0], &c, 1) == 1 && c != '\n';) number += c;
        close(fds[0]);
        if (number.empty()) GTEST_SKIP() << "no X server could start here (Xvfb did not report a display)";
        displayName = ":" + number;
        display = XOpenDisplay(displayName.c_str());
        if (!display) GTEST_SKIP() << "Xvfb started but " << displayName << " cannot be opened";
        // Asks for map events of the root's children. This has to precede the game's launch, or
        // its window could appear unnoticed.
        XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
        XSync(display, False);
        watch = inotify_init1(IN_NONBLOCK);
    }
    // Also runs after a skip or failure in SetUp, hence the check on each resource. The game goes
    // before the X server it draws on.
    void TearDown() override {
        if (game > 0) {
            kill(game, SIGKILL);
            waitpid(game, nullptr, 0);
        }
        if (display) XCloseDisplay(display);
        if (watch >= 0) close(watch);
        if (xvfb > 0) {
            kill(xvfb, SIGTERM);
            waitpid(xvfb, nullptr, 0);
        }
    }

    /// The game's window, once it is mapped.
    std::optional<Window> WaitForWindow() {
        const auto until = Clock::now() + kDeadline;
        while (Clock::now() < until) {
            // Empties Xlib's own queue before polling: events already read from the socket would
            // not make the poll below return.
            while (XPending(display)) {
                XEvent e;
                XNextEvent(display, &e);
                if (e.type != MapNotify) continue;
                char* name = nullptr;
                const bool ours = XFetchName(display, e.xmap.window, &name) && name && std::string(name) == "pourball";
                if (name) XFree(name);
                if (ours) return e.xmap.window;
            }
            pollfd p{ConnectionNumber(display), POLLIN, 0};
            poll(&p, 1, 100);
        }
        return std::nullopt;
    }

    /// Waits until a trace line satisfies `match`; returns it.
    std::optional<nlohmann::json> WaitForTrace(const std::function<bool(const nlohmann::json&)>& match) {
        const auto until = Clock::now() + kDeadline;
        while (Clock::now() < until) {
            // The file is read before waiting, so a line written before the call is found too. A
            // change made after this read stays queued in inotify and ends the poll.
            for (const auto& line : ReadTrace(trace))
                if (match(line)) return line;
            pollfd p{watch, POLLIN, 0};
            poll(&p, 1, 100);
            char drain[4096];
            // Takes the queued notices, or the next poll would return at once; the non-blocking
            // descriptor ends the loop when none are left.
            while (read(watch, drain, sizeof drain) > 0) {
            }
        }
        return std::nullopt;
    }

    void Focus(Window w) {
        XSetInputFocus(display, w, RevertToPointerRoot, CurrentTime);
        XSync(display, False);
    }

    testing_support::TempDir dir;
    // Built from `dir`, so it must stay declared after it.
    std::filesystem::path trace = dir / "trace.jsonl";
    std::string displayName;
    Display* display = nullptr;
    pid_t xvfb = -1, game = -1;
    int watch = -1;
};

auto Kind(const std::string& kind) {
    return [kind](const nlohmann::json& line) { return line.value("kind", "") == kind; };
}

TEST_F(WindowFocusTest, LosingFocusPausesAndTheLoopIdlesWithoutFrames) {
    // inotify can only watch a file that exists, so an empty one is made before the game starts.
    std::ofstream(trace).close();
    ASSERT_GE(inotify_add_watch(watch, trace.c_str(), IN_MODIFY), 0);
    const int out = open((dir / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    setenv("DISPLAY", displayName.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    // In sanitizer builds: the GL driver and D-Bus, which SDL's window brings in, keep allocations for
    // the life of the process; our own code is leak-checked by the headless runs.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    game = Spawn({POURBALL_APP, "--data-dir", (dir / "data").string(), "--trace", trace.string()}, out);
    close(out);

    // X refuses focus to a window that is not viewable, so the map event comes first.
    const std::optional<Window> window = WaitForWindow();
    ASSERT_TRUE(window) << "the game's window never showed";
    Focus(*window);
    ASSERT_TRUE(WaitForTrace([](const nlohmann::json& l) { return l.value("kind", "") == "ui.state"; }));

    Focus(DefaultRootWindow(display));
    const auto idle = WaitForTrace(Kind("window.idle"));
    ASSERT_TRUE(idle) << "the window did not go idle after losing focus";
    bool pausedForFocus = false;
    for (const auto& line : ReadTrace(trace))
        pausedForFocus = pausedForFocus || (line.value("kind", "") == "pause" && line.value("reason", "") == "focus");
    EXPECT_TRUE(pausedForFocus);

    // A while without focus: no frame may run meanwhile.
    pollfd p{watch, POLLIN, 0};
    poll(&p, 1, kIdleMilliseconds);

    Focus(*window);
    const auto wake = WaitForTrace(Kind("window.wake"));
    ASSERT_TRUE(wake) << "the window did not wake when the focus came back";
    // Equal frame numbers prove the pause: idle at frame 90 must be followed by wake at frame 90.
    EXPECT_EQ((*wake)["frame"], (*idle)["frame"]) << "frames ran while the window had no focus";

    kill(game, SIGTERM);
    int status = 0;
    waitpid(game, &status, 0);
    // Already reaped, so TearDown must not signal this pid, which the system may reuse.
    game = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::stringstream text;
    text << std::ifstream(dir / "out.txt").rdbuf();
    EXPECT_NE(text.str().find("ran "), std::string::npos) << text.str();
}

}  // namespace
