// Every tool names the one version of the repository, and the commit it was built from in a checkout.
#include <cstdio>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <gtest/gtest.h>

namespace {

struct Tool {
    const char* name;
    const char* path;
};

std::string Escaped(std::string text) {
    return std::regex_replace(text, std::regex(R"([.])"), R"(\.)");
}

TEST(Version, EveryToolPrintsTheRepositoryVersion) {
    const Tool tools[] = {{"pourball", POURBALL_APP}, {"levelcheck", LEVELCHECK_APP}, {"meshx", MESHX_APP}};
    const bool checkout = POURBALL_FROM_CHECKOUT;
    for (const Tool& tool : tools) {
        SCOPED_TRACE(tool.name);
        FILE* pipe = ::popen((std::string(tool.path) + " --version").c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char buffer[256];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        const int status = ::pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const std::string commit = checkout ? R"( \(commit [0-9a-f]{12}(-dirty)?\))" : "";
        EXPECT_TRUE(std::regex_match(out, std::regex(std::string(tool.name) + " " + Escaped(POURBALL_VERSION) + commit + "\n")))
            << out;
    }
}

}  // namespace
