// The rules model is read from the level template and ball grid the scene is built from.
#include <stdexcept>
#include <gtest/gtest.h>
#include "game/core/LevelBoard.h"
#include "game/core/ResourceLoader.h"
#include "tests/play/support/PlayHarness.h"

namespace {

using game::rules::Board;
using game::rules::Cell;
using game::rules::Edge;
using play::PlayHarness;

// The replacement swaps the template behind the Level1 path, so the prefab is loaded by its usual
// name, without the extension, and still yields the test's layout.
TEST(LevelBoard, ReadsTheScenerySetAroundTheGrid) {
    PlayHarness game({.replace = {{"Prefabs/Levels/Level1.json", PlayHarness::LevelFile("TriggerTile")}}});
    const auto level = game::ResourceLoader::LoadPrefab(game.world(), "Prefabs/Levels/Level1");
    const Board b = game::LevelBoard(*level, game::Level::level1);
    EXPECT_EQ(b.ballCount, 3);
    EXPECT_EQ(b.balls, (std::vector<Cell>{{1, 1}, {4, 5}, {5, 1}}));
    // The size is asserted, not just expected, because indexing an empty vector below would be
    // undefined.
    ASSERT_EQ(b.tiles.size(), 1u);
    EXPECT_EQ(b.tiles[0].cell, (Cell{3, 3}));
    ASSERT_EQ(b.tiles[0].gates.size(), 1u);
    // A gate is a cell that must also be marked in the wall map, so a closed gate blocks like any
    // wall.
    EXPECT_TRUE(Board::At(b.walls, b.tiles[0].gates[0]));
}

TEST(LevelBoard, ReadsGlassesByEdgeAndLane) {
    PlayHarness game({.replace = {{"Prefabs/Levels/Level1.json", PlayHarness::LevelFile("ThreeGlasses")}}});
    const Board b =
        game::LevelBoard(*game::ResourceLoader::LoadPrefab(game.world(), "Prefabs/Levels/Level1"), game::Level::level1);
    ASSERT_EQ(b.glasses.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(b.glasses[k].edge, Edge::Right);
        // Lanes 1, 3 and 5 for k = 0, 1 and 2, so the order of the glasses is checked as well.
        EXPECT_EQ(b.glasses[k].lane, int(2 * k + 1));
    }
}

TEST(LevelBoard, AGlassOutOfLineNamesTheFileAndTheObject) {
    PlayHarness game({.replace = {{"Prefabs/Levels/Level1.json", PlayHarness::LevelFile("GlassMiss")}}});
    const auto level = game::ResourceLoader::LoadPrefab(game.world(), "Prefabs/Levels/Level1");
    try {
        game::LevelBoard(*level, game::Level::level1);
        // Reached only when nothing was thrown. An exception of a type other than runtime_error
        // passes the handler and fails the test too.
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Level1.json"), std::string::npos) << e.what();
        // The quotes are part of the search, so a longer name such as Glass10 would not match.
        EXPECT_NE(std::string(e.what()).find("\"Glass1\""), std::string::npos) << e.what();
    }
}

}  // namespace
