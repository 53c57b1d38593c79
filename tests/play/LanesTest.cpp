// A ball slides in its own lane: what stands beside the lane (a wall, a resting ball, a glass) must not
// catch it, and a swipe into what stands on the very next cell keeps the ball where it is or hands the
// direction on. Each board places one neighbour of that kind right beside the path.
#include <initializer_list>
#include <memory>
#include <string>
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "game/core/GamePlayManager.h"
#include "game/core/LevelManager.h"
#include "game/pieces/CharMovement.h"
#include "game/ui/GUIManager.h"
#include "tests/play/support/PlayHarness.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::Direction;
using game::SceneState;
using play::Cell;
using play::PlayHarness;

std::unique_ptr<PlayHarness> Start(const std::string& levelFile, std::initializer_list<Cell> balls) {
    game::LevelGrid grid{};
    for (Cell c : balls) grid[static_cast<size_t>(c.i)][static_cast<size_t>(c.j)] = 1;
    play::PlayOptions options;
    options.replace = {{"Prefabs/Levels/Level1.json", PlayHarness::LevelFile(levelFile)}};
    options.grid = grid;
    auto game = std::make_unique<PlayHarness>(options);
    EXPECT_TRUE(game->WaitForUI(game::UIState::MainMenu));
    return game;
}

void ExpectOn(const GameObject* ball, Cell cell) {
    ASSERT_NE(ball, nullptr);
    const Vec3 p = ball->transform().position();
    EXPECT_FLOAT_EQ(p.x, float(cell.i));
    EXPECT_FLOAT_EQ(p.z, float(cell.j));
    EXPECT_EQ(ball->GetComponent<game::CharMovement>()->moveDirection(), Direction::Idle);
}

TEST(Lanes, AWallBesideTheLaneLetsTheBallPass) {
    auto game = Start("WallBeside", {{4, 2}});
    game->Swipe({4, 2}, Direction::Left);
    game->RunSeconds(2);
    EXPECT_EQ(game->gameplay().ballScore, 1) << "the ball runs past the wall into the glass at the end of its lane";
}

TEST(Lanes, ABallBesideTheLaneIsNotStruck) {
    auto game = Start("BallBeside", {{4, 5}, {5, 1}});
    GameObject* resting = game->BallAt({5, 1});
    game->Swipe({4, 5}, Direction::Down);
    game->RunSeconds(2);
    EXPECT_EQ(game->SoundCount("BallHit"), 0);
    EXPECT_EQ(game->gameplay().ballScore, 1);
    ExpectOn(resting, {5, 1});
    EXPECT_EQ(game->gameplay().state, SceneState::InGame);
}

TEST(Lanes, AGlassBesideTheLaneDoesNotCatchTheBall) {
    auto game = Start("GlassBeside", {{3, 3}});
    game->Swipe({3, 3}, Direction::Right);
    game->RunSeconds(4);
    EXPECT_EQ(game->gameplay().ballScore, 0) << "the glass of the next lane stays empty";
    EXPECT_EQ(game->SoundCount("BallDrop"), 0) << "nor does the ball touch its body";
    EXPECT_EQ(game->gameplay().state, SceneState::DeadStage) << "the ball fell off the board";
}

TEST(Lanes, ASwipeIntoAWallOnTheNextCellKeepsTheBallThere) {
    auto game = Start("NextCell", {{1, 3}});
    GameObject* ball = game->BallAt({1, 3});
    game->Swipe({1, 3}, Direction::Right);
    game->RunSeconds(1);
    ExpectOn(ball, {3, 3});
    game->Swipe({3, 3}, Direction::Right);
    game->RunSeconds(3);
    ExpectOn(ball, {3, 3});
    EXPECT_EQ(game->gameplay().state, SceneState::InGame);
    // It still answers swipes: back along its lane to the left edge.
    game->Swipe({3, 3}, Direction::Left);
    game->RunSeconds(3);
    EXPECT_EQ(game->gameplay().state, SceneState::DeadStage);
}

TEST(Lanes, ASwipeIntoABallOnTheNextCellHandsTheDirectionOn) {
    auto game = Start("NextCell", {{2, 5}, {3, 5}});
    GameObject* striker = game->BallAt({2, 5});
    GameObject* struck = game->BallAt({3, 5});
    game->Swipe({2, 5}, Direction::Right);
    game->RunSeconds(2);
    EXPECT_EQ(game->SoundCount("BallHit"), 1);
    ExpectOn(striker, {2, 5});
    ExpectOn(struck, {5, 5});
    EXPECT_EQ(game->gameplay().state, SceneState::InGame);
}

}  // namespace
