// An output is whole or not there: a run stopped by SIGINT or SIGTERM, or one that meets a full
// disk, leaves the old file as it was and no temporary file beside it. Each runs the built program as
// a child process.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>
#include <string>
#include <vector>
#include "tests/support/TempDir.h"

namespace {

const std::string kProgram = POURBALL_BINARY_DIR "/apps/meshx/meshx";
const char* const kCube = "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
                          "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 4 8 7 3\nf 1 5 8 4\nf 2 3 7 6\n";

class WholeOutputTest : public testing::Test {
protected:
    void SetUp() override {
        input = (dir / "cube.obj").string();
        std::ofstream(input) << kCube;
    }
    std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::set<std::string> Names() {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.insert(entry.path().filename().string());
        return names;
    }
    /// Starts the program with `args`; `inChild` runs in the child before it starts.
    pid_t Start(const std::vector<std::string>& args, void (*inChild)(), int stderrTo) {
        std::vector<char*> argv{const_cast<char*>(kProgram.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(stderrTo, STDERR_FILENO);
            if (inChild) inChild();
            ::execv(kProgram.c_str(), argv.data());
            ::_exit(127);
        }
        return pid;
    }
    testing_support::TempDir dir;
    std::string input;
};

TEST_F(WholeOutputTest, SigintOrSigtermWhileWritingLeavesTheOldFile) {
    const std::pair<const char*, int> cases[] = {
        {"smooth.obj", SIGINT}, {"smooth.glb", SIGINT}, {"smooth.ply", SIGTERM}, {"smooth.stl", SIGTERM}};
    for (const auto& [name, signal] : cases) {
        SCOPED_TRACE(name);
        const std::string output = (dir / name).string();
        std::ofstream(output) << "the old file";
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        // A new file beside it, or (written in place) the first change to the old one.
        ASSERT_GE(::inotify_add_watch(watch, dir.path().c_str(), IN_CREATE | IN_MODIFY), 0);
        // Eight steps make 400k faces: the temporary file is made long before they are written.
        const pid_t pid = Start({"subdivide", input, "-n", "8", "-o", output}, nullptr, STDERR_FILENO);
        ASSERT_GT(pid, 0);
        alignas(inotify_event) char events[4096];
        ASSERT_GT(::read(watch, events, sizeof events), 0);  // waits for the write to begin
        ::kill(pid, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ::close(watch);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(Contents(output), "the old file");
        EXPECT_EQ(Names(), (std::set<std::string>{"cube.obj", name}));
        std::filesystem::remove(output);
    }
}

TEST_F(WholeOutputTest, AFullDiskLeavesTheOldFileAndNamesTheFault) {
    const std::string output = (dir / "smooth.obj").string();
    std::ofstream(output) << "the old file";
    int messages[2];
    ASSERT_EQ(::pipe(messages), 0);
    // A file-size limit of 4 KB stands in for a full disk; writes past it fail instead of ending the run.
    const pid_t pid = Start({"subdivide", input, "-n", "4", "-o", output}, [] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
    }, messages[1]);
    ASSERT_GT(pid, 0);
    ::close(messages[1]);
    std::string err;
    char buffer[512];
    for (ssize_t n; (n = ::read(messages[0], buffer, sizeof buffer)) > 0;) err.append(buffer, static_cast<size_t>(n));
    ::close(messages[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(err, output + ": cannot write the file\n");
    EXPECT_EQ(Contents(output), "the old file");
    EXPECT_EQ(Names(), (std::set<std::string>{"cube.obj", "smooth.obj"}));
}

TEST_F(WholeOutputTest, AFinishedRunReplacesTheFileAndKeepsItsMode) {
    const std::string output = (dir / "smooth.obj").string();
    std::ofstream(output) << "the old file";
    std::filesystem::permissions(output, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                             std::filesystem::perms::group_read);
    const std::string link = (dir / "link.obj").string();
    std::filesystem::create_symlink(output, link);
    const pid_t pid = Start({"subdivide", input, "-n", "1", "-o", link}, nullptr, STDERR_FILENO);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Contents(output).substr(0, 2), "o ");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::status(output).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read);
    EXPECT_EQ(Names(), (std::set<std::string>{"cube.obj", "smooth.obj", "link.obj"}));
}

}  // namespace
