/*
 * Checks that NameGenerator reads its names from Util/EnemyNames.txt through the resource store of
 * the world's GameContext, and that it draws different names in one of three letter-case styles
 * with spaces removed. Most tests write their own file with WithNames, which opens a store on it
 * and then asks for the instance. That order matters, since the instance reads the file once and
 * fails if no store is installed.
 */
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/assets/AssetError.h"
#include "engine/assets/TextAsset.h"
#include "game/core/GameContext.h"
#include "game/util/NameGenerator.h"

using game::NameGenerator;

namespace {

class Names : public testing::Test {
protected:
    // The running test's name is part of the path, so tests do not see each other's files.
    std::filesystem::path root = std::filesystem::path(testing::TempDir()) /
                                 ("names_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // The context is given a reference to this store. Being declared before the world, it is
    // destroyed after it.
    std::unique_ptr<engine::ResourceStore> store;
    engine::Random random{17};
    engine::World world;

    // Also fine for tests that create no folder: remove_all does nothing when the path does not
    // exist.
    void TearDown() override { std::filesystem::remove_all(root); }
    NameGenerator& WithNames(const std::string& text) {
        std::filesystem::create_directories(root / "Util");
        // Binary mode keeps "\r\n" and "\n" as given on every platform. The temporary stream
        // closes at the end of the statement, so the file is complete before it is read.
        std::ofstream(root / "Util" / "EnemyNames.txt", std::ios::binary) << text;
        Open(root);
        return NameGenerator::Instance(world);
    }
    void Open(const std::filesystem::path& folder) {
        store = std::make_unique<engine::ResourceStore>(folder);
        engine::TextAsset::RegisterKind(*store);
        game::GameContext::Of(world).UseResources(*store);
    }
};

}  // namespace

TEST_F(Names, LinesSplitAtNewlinesWithNothingTrimmed) {
    auto& names = WithNames("Ann Lee\n\n Bo \r\nCy\n");
    // Four newlines give five entries: the blank line and the empty rest after the final newline
    // both count, and spaces and "\r" stay.
    EXPECT_EQ(names.allNames(), (std::vector<std::string>{"Ann Lee", "", " Bo \r", "Cy", ""}));
}

TEST_F(Names, EveryStyleOfMaryAnn) {
    auto& names = WithNames("mary ann");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        auto drawn = names.GetRandomEnemyNames(1, random);
        ASSERT_EQ(drawn.size(), 1u);
        seen.insert(drawn[0]);
    }
    // Alternating case counts the space as position 4 before it is removed.
    EXPECT_EQ(seen, (std::set<std::string>{"MaRyaNn", "MARYANN", "maryann"}));
}

TEST_F(Names, NamesDrawnAreDifferentLinesAndAFinalNewlineGivesAnEmptyOne) {
    auto& names = WithNames("Al\nBea\n");
    bool emptyDrawn = false;
    for (int i = 0; i < 50; ++i) {
        auto drawn = names.GetRandomEnemyNames(3, random);
        std::set<std::string> lower;
        for (std::string s : drawn) {
            // Undoes the random style so that the lines can be compared. The cast matters because
            // tolower is undefined for negative char values.
            for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            lower.insert(s);
        }
        // The file has three entries and three are drawn, so each draw must return the whole set,
        // the empty one included.
        EXPECT_EQ(lower, (std::set<std::string>{"", "al", "bea"}));
        emptyDrawn = emptyDrawn || drawn[0].empty();
    }
    EXPECT_TRUE(emptyDrawn);
}

TEST_F(Names, DistinctnessIsOfTheRawLines) {
    auto& names = WithNames("Bo\nbo\nBo");
    // "Bo" and "bo" count as two names although a style may make them look alike; the repeated
    // "Bo" adds nothing.
    EXPECT_EQ(names.GetRandomEnemyNames(2, random).size(), 2u);
    EXPECT_TRUE(names.GetRandomEnemyNames(0, random).empty());
    // More than there are different lines would draw for ever: refused, naming the argument.
    try {
        names.GetRandomEnemyNames(3, random);
        FAIL() << "expected out_of_range";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "GetRandomEnemyNames: count is 3, but there are 2 different names");
    }
    EXPECT_THROW(names.GetRandomEnemyNames(-1, random), std::out_of_range);
}

TEST_F(Names, TheNamesAreReadOnce) {
    auto& names = WithNames("Al");
    std::ofstream(root / "Util" / "EnemyNames.txt", std::ios::binary) << "Changed";
    EXPECT_EQ(&NameGenerator::Instance(world), &names);
    EXPECT_EQ(names.allNames(), std::vector<std::string>{"Al"});
}

TEST_F(Names, MissingNamesNameTheFile) {
    // The folder exists but the file does not, so the error concerns the file and not the root.
    std::filesystem::create_directories(root);
    Open(root);
    try {
        NameGenerator::Instance(world);
        FAIL() << "expected AssetError";
    } catch (const engine::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("Util/EnemyNames.txt: no file found"), std::string::npos) << e.what();
    }
}

TEST_F(Names, NoStoreInstalled) { EXPECT_THROW(NameGenerator::Instance(world), std::logic_error); }

TEST_F(Names, TheShippedNames) {
    Open(std::filesystem::path(POURBALL_SOURCE_DIR) / "content");
    auto& names = NameGenerator::Instance(world);
    std::set<std::string> distinct(names.allNames().begin(), names.allNames().end());
    EXPECT_GE(distinct.size(), 24u);
    EXPECT_EQ(distinct.count(""), 0u);  // no empty line, so no empty name
    // Asks for as many names as there are different lines, the largest count accepted, so that
    // every shipped name is checked for leftover spaces.
    auto drawn = names.GetRandomEnemyNames(static_cast<int>(distinct.size()), random);
    for (const std::string& name : drawn) EXPECT_EQ(name.find(' '), std::string::npos);
}
