// Kills a writing process at random moments and checks that every write that had returned is in the file
// and that the file is sound. The child reports each returned write through a pipe, so the parent knows
// exactly which values must have survived.
#include <csignal>
#include <optional>
#include <random>
#include <string>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
#include "engine/core/Log.h"
#include "engine/store/Database.h"
#include "engine/store/Store.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Database;
using engine::Store;

// In the child: counts on from the stored counter, writing the counter and then a text, and reports n
// after both writes of step n have returned. Ends only by being killed.
[[noreturn]] void WriteForever(const std::filesystem::path& file, int reportFd) {
    try {
        engine::Log log;
        auto db = Database::Open(file, log);
        Store store(*db);
        for (int n = store.GetInt("counter", 0) + 1;; ++n) {
            store.SetInt("counter", n);
            store.SetString("text", std::to_string(n));
            if (write(reportFd, &n, sizeof n) != sizeof n) _exit(3);
        }
    } catch (...) {
        _exit(2);
    }
}

TEST(StoreCrash, ReturnedWritesSurviveKills) {
    testing_support::TempDir dir;
    const auto file = dir / "progress.db";
    engine::Log log;
    log.SetEcho(false);
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> acksBeforeKill(0, 40);
    std::uniform_int_distribution<int> yields(0, 3);

    // What the last check found; a kill between the two writes of a step leaves the text one behind.
    int counter = 0, textValue = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(fmt::format("round {}", round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteForever(file, fds[1]);
        }
        close(fds[1]);

        std::optional<int> reported;
        const int wanted = acksBeforeKill(random);
        for (int i = 0, n = 0; i < wanted; ++i, reported = n)
            ASSERT_EQ(read(fds[0], &n, sizeof n), static_cast<ssize_t>(sizeof n)) << "writer died";
        // A few yields move the kill to a different point of the next write.
        for (int i = yields(random); i > 0; --i) sched_yield();
        kill(child, SIGKILL);
        // Reports already in the pipe when the kill landed are returned writes too.
        for (int n = 0; read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);) reported = n;
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer ended by itself: " << status;

        auto db = Database::Open(file, log);
        ASSERT_TRUE(db->movedAside().empty()) << "the file failed its check after a kill";
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            ASSERT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
                << "the log the kill left was not taken for the file's: " << entry.path();
        Store store(*db);
        const int lowCounter = reported.value_or(counter), lowText = reported.value_or(textValue);
        counter = store.GetInt("counter", 0);
        textValue = std::stoi(store.GetString("text", "0"));
        // Every returned write is there; beyond them, at most the write under way when the kill came.
        ASSERT_TRUE(counter == lowCounter || counter == lowCounter + 1)
            << counter << " after report " << lowCounter;
        ASSERT_TRUE(textValue >= lowText && (textValue == counter || textValue == counter - 1))
            << "text " << textValue << " with counter " << counter << " after report " << lowText;
    }
    EXPECT_GT(counter, 40);
}

}  // namespace
