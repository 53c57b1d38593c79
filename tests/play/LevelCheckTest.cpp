// levelcheck from the outside: exit codes and messages for unsolvable and malformed templates, and the
// designer's content folder read before the shipped one. (Every shipped level is replayed by its own
// CTest entry.)
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "tests/support/TempDir.h"

namespace {

// Ends in a slash so that file and folder names can be appended directly.
const std::string kFixtures = std::string(POURBALL_SOURCE_DIR) + "/tests/play/levels/levelcheck/";

class LevelCheckRun : public ::testing::Test {
protected:
    /// Runs levelcheck; returns its exit code, with its output in `out` and `errors`.
    int Run(const std::string& arguments) {
        // The shell splits this string, so one argument text can carry several options, but a path
        // containing spaces would break apart. Each run truncates both output files.
        const std::string command = std::string(LEVELCHECK_APP) + " " + arguments + " > " + (dir / "out.txt").string() +
                                    " 2> " + (dir / "errors.txt").string();
        const int status = std::system(command.c_str());
        out = Read("out.txt");
        errors = Read("errors.txt");
        // std::system returns a wait status, not the exit code, so it has to be decoded. A shell
        // that did not exit normally gives -1, which equals none of the codes the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A file that cannot be opened reads as an empty string.
    std::string Read(const std::string& name) {
        std::ifstream in(dir / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    testing_support::TempDir dir;
    std::string out, errors;
};

// Passes one level by number and one by path, and expects one JSON line for each in that order:
// the first has a numeric level, the second a string.
TEST_F(LevelCheckRun, JsonGivesTheShortestWinOfEachLevel) {
    ASSERT_EQ(Run("--json 1 " + std::string(POURBALL_SOURCE_DIR) + "/content/Prefabs/Levels/Level2.json"), 0) << errors;
    std::istringstream lines(out);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    const auto first = nlohmann::json::parse(line);
    EXPECT_EQ(first["level"], 1);
    EXPECT_EQ(first["balls"], 3);
    EXPECT_EQ(first["solvable"], true);
    // The stated length must agree with the move list itself, whatever the shortest win happens to
    // be.
    EXPECT_EQ(first["length"], first["moves"].size());
    EXPECT_TRUE(first["moves"][0]["cell"].is_array());
    EXPECT_TRUE(first["moves"][0]["direction"].is_string());
    EXPECT_GT(first["states"].get<int>(), 0);
    EXPECT_TRUE(first.contains("losing_first_moves"));
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_TRUE(nlohmann::json::parse(line)["level"].is_string()) << "a file is named as it was given";
}

TEST_F(LevelCheckRun, AnUnsolvableTemplateExitsOne) {
    EXPECT_EQ(Run("--replay " + kFixtures + "Level3.json"), 1) << errors;
    EXPECT_NE(out.find("unsolvable"), std::string::npos) << out;
}

// Both runs ask for level 3 and differ only in the content folder, so the change from exit code 0
// to 1 shows which file was read.
TEST_F(LevelCheckRun, TheContentFolderIsReadBeforeTheShippedOne) {
    EXPECT_EQ(Run("3"), 0) << errors;
    EXPECT_EQ(Run("--content " + kFixtures + "content 3"), 1) << errors;
}

TEST_F(LevelCheckRun, AMalformedTemplateExitsTwoNamingTheFileAndThePointer) {
    EXPECT_EQ(Run(kFixtures + "Level4.json"), 2);
    EXPECT_NE(errors.find(kFixtures + "Level4.json"), std::string::npos) << errors;
    // The message must hold a JSON pointer to the faulty value, here the position of the first
    // child.
    EXPECT_NE(errors.find("/children/0/transform/position"), std::string::npos) << errors;
}

TEST_F(LevelCheckRun, BadArgumentsExitTwo) {
    EXPECT_EQ(Run("11"), 2);
    // Checked before the next run, which replaces the captured errors.
    EXPECT_NE(errors.find("11"), std::string::npos) << errors;
    EXPECT_EQ(Run("--bogus 1"), 2);
    EXPECT_EQ(Run(""), 2);
    EXPECT_EQ(Run("--content " + (dir / "missing").string() + " 1"), 2);
    EXPECT_NE(errors.find("missing"), std::string::npos) << errors;
}

}  // namespace
