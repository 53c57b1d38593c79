// Kills the real game at random moments of scripted play, winning and losing boards, and checks what a
// kill leaves: a store that opens sound and holds every write the trace shows (the one write under way
// at the kill may be in the store and not yet in the trace), and a trace whose last line is whole.
// The runs form one chain: each starts from the store the killed one before it left.
#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <optional>
#include <random>
#include <string>
#include <vector>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include "engine/core/Log.h"
#include "engine/store/Database.h"
#include "engine/store/DataDir.h"
#include "game/rules/Board.h"
#include "tests/play/support/AppRun.h"
#include "tests/play/support/LevelMoves.h"
#include "tests/play/support/PlayHarness.h"
#include "tests/play/support/ResultScript.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int kKills = 200;
constexpr double kRunSeconds = 17;

// What the store holds: every key with its value, and how many analytics rows.
struct Stored {
    std::map<std::string, Json> values;
    int64_t rows = 0;
};

Stored ReadStore(const fs::path& file) {
    Stored stored;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot read " + file.string());
    }
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &select, nullptr) == SQLITE_OK) {
        while (sqlite3_step(select) == SQLITE_ROW) {
            const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            if (sqlite3_column_type(select, 1) == SQLITE_INTEGER) stored.values[key] = sqlite3_column_int64(select, 1);
            else stored.values[key] = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        }
    }
    sqlite3_finalize(select);
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM analytics", -1, &select, nullptr) == SQLITE_OK &&
        sqlite3_step(select) == SQLITE_ROW)
        stored.rows = sqlite3_column_int64(select, 0);
    sqlite3_finalize(select);
    sqlite3_close(db);
    return stored;
}

class KillDuringPlayTest : public ::testing::Test, protected play::AppRun {
protected:
    fs::path data = dir / "data";
    fs::path trace = dir / "trace.jsonl";
    fs::path boards = play::OneSwipeContent(dir / "boards");

    /// Starts the game on `script`; its output goes to a pipe whose read end is `output`.
    pid_t Start(const std::string& script, uint64_t seed, int& output) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return -1;
        const std::string seconds = fmt::format("{}", kRunSeconds), seedText = std::to_string(seed);
        const std::string dataDir = data.string(), scriptFile = Write("moves.jsonl", script),
                          traceFile = trace.string(), contentDir = boards.string();
        const pid_t child = fork();
        if (child == 0) {
            dup2(fds[1], 1);
            dup2(fds[1], 2);
            execl(POURBALL_APP, "pourball", "--headless", "--seconds", seconds.c_str(), "--seed", seedText.c_str(),
                  "--data-dir", dataDir.c_str(), "--script", scriptFile.c_str(), "--trace", traceFile.c_str(),
                  "--content", contentDir.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        output = fds[0];
        return child;
    }

    /// Waits, by the trace file's changes and the end of the game's output, until the trace holds
    /// `killAt` bytes (then kills the game) or the game ends by itself. True when it was killed.
    bool RunUntil(pid_t child, int output, off_t killAt, int yields) {
        const int watch = inotify_init1(IN_CLOEXEC);
        inotify_add_watch(watch, trace.c_str(), IN_MODIFY);
        bool killed = false, open = true;
        auto size = [&] {
            struct stat st {};
            return stat(trace.c_str(), &st) == 0 ? st.st_size : off_t{0};
        };
        while (open && !killed) {
            if (size() >= killAt) {
                // A few yields move the kill off the write that crossed the mark.
                for (int i = yields; i > 0; --i) sched_yield();
                kill(child, SIGKILL);
                killed = true;
                break;
            }
            pollfd fds[2] = {{watch, POLLIN, 0}, {output, POLLIN, 0}};
            if (poll(fds, 2, -1) < 0) continue;
            char buffer[4096];
            if (fds[0].revents & POLLIN) (void)!read(watch, buffer, sizeof buffer);
            if (fds[1].revents & (POLLIN | POLLHUP)) open = read(output, buffer, sizeof buffer) > 0;
        }
        close(watch);
        close(output);
        return killed;
    }
};

TEST_F(KillDuringPlayTest, EveryTracedWriteSurvivesAKillAndTheTraceEndsWhole) {
    const engine::Vec2 buttons[2] = {play::ResultButton(false), play::ResultButton(true)};
    engine::Log log;
    log.SetEcho(false);
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> yields(0, 3);
    std::bernoulli_distribution winNext(0.5);

    // Of a losing and of a winning run played to its end: the length of its trace, and where in it the
    // outcome's writes begin. Half the kills land near those writes, the rest anywhere.
    off_t longest[2] = {0, 0}, outcomeAt[2] = {0, 0};
    std::bernoulli_distribution nearOutcome(0.5);
    constexpr off_t kNear = 2048;
    int kills = 0, killsIn[2] = {0, 0}, outcomes[2] = {0, 0};
    Stored before;
    for (int run = 0; kills < kKills; ++run) {
        ASSERT_LT(run, 3 * kKills) << "too few runs were killed";
        const int level = before.values.count("level") ? before.values["level"].get<int>() : 1;
        const bool win = winNext(random);
        SCOPED_TRACE(fmt::format("run {}: level {}, {}", run, level, win ? "win" : "loss"));
        // The first run of each kind plays to its end, to learn how long its trace grows.
        off_t killAt = std::numeric_limits<off_t>::max();
        if (longest[win] > 0 && outcomeAt[win] > kNear && nearOutcome(random))
            killAt = std::uniform_int_distribution<off_t>(outcomeAt[win] - kNear, outcomeAt[win] + kNear)(random);
        else if (longest[win] > 0)
            killAt = std::uniform_int_distribution<off_t>(1, longest[win])(random);
        std::ofstream(trace).close();
        int output = -1;
        const pid_t child = Start(play::ResultScript(level, win, buttons[win], kRunSeconds), static_cast<uint64_t>(run + 1), output);
        ASSERT_GT(child, 0);
        const bool aimed = RunUntil(child, output, killAt, yields(random));
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A kill aimed at the trace's last lines can land after the game has ended by itself: the exit
        // status, not the aim, says which run this was.
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (killed) {
            ++kills;
            ++killsIn[win];
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << (aimed ? ", after the kill" : "");
        }

        // The trace: whole lines only, each a JSON object. A kill may leave the spaces that move a line
        // onto the next page of the file, and nothing else.
        const std::string text = Read(trace);
        if (!killed && longest[win] == 0) {
            longest[win] = static_cast<off_t>(text.size());
            const auto at = text.find(win ? "\"key\":\"win_count\"" : "\"key\":\"lose_count\"");
            if (at != std::string::npos) outcomeAt[win] = static_cast<off_t>(text.rfind('\n', at) + 1);
        }
        const std::string tail = text.substr(text.rfind('\n') + 1);
        ASSERT_EQ(tail.find_first_not_of(' '), std::string::npos)
            << "the trace ends in half a line at byte " << text.size() << ": " << tail;
        std::map<std::string, std::vector<Json>> written;  // each key's values in the order traced
        int64_t tracedRows = 0;
        std::istringstream lines(text.substr(0, text.size() - tail.size()));
        for (std::string line; std::getline(lines, line);) {
            const Json event = Json::parse(line, nullptr, false);
            ASSERT_TRUE(event.is_object()) << line;
            if (event["kind"] == "store") written[event["key"]].push_back(event["value"]);
            if (event["kind"] == "analytics") ++tracedRows;
        }
        outcomes[0] += written.count("lose_count") ? 1 : 0;
        outcomes[1] += written.count("win_count") ? 1 : 0;

        // The store: sound, and holding what the trace shows.
        {
            auto db = engine::Database::Open(data / engine::kProgressFileName, log);
            ASSERT_TRUE(db->movedAside().empty()) << "the file failed its check after the kill";
        }
        const Stored after = ReadStore(data / engine::kProgressFileName);
        ASSERT_GE(after.rows, before.rows + tracedRows) << "an analytics row the trace shows is missing";
        int untraced = static_cast<int>(after.rows - before.rows - tracedRows);
        std::map<std::string, Json> expected = before.values;
        for (const auto& [key, values] : written) {
            if (values.back().is_null()) expected.erase(key);
            else expected[key] = values.back();
        }
        std::set<std::string> keys;
        for (const auto& [key, value] : expected) keys.insert(key);
        for (const auto& [key, value] : after.values) keys.insert(key);
        for (const std::string& key : keys) {
            const Json wanted = expected.count(key) ? expected.at(key) : Json();
            const Json found = after.values.count(key) ? after.values.at(key) : Json();
            if (wanted == found) continue;
            // A value the trace showed earlier, or the one from before the run, is a lost write.
            auto& history = written[key];
            const Json old = before.values.count(key) ? before.values.at(key) : Json();
            ASSERT_TRUE(found != old && std::find(history.begin(), history.end(), found) == history.end())
                << "\"" << key << "\" went back to " << found.dump() << "; the trace shows " << wanted.dump();
            ++untraced;
        }
        // Only the write under way at the kill may be missing from the trace.
        ASSERT_LE(untraced, killed ? 1 : 0) << "writes in the store that the trace does not show";
        before = after;
    }
    EXPECT_GT(killsIn[0], 0);
    EXPECT_GT(killsIn[1], 0);
    // The chain went through both outcomes, so kills landed around the writes of each.
    EXPECT_GT(outcomes[0], 0);
    EXPECT_GT(outcomes[1], 0);
}

}  // namespace
