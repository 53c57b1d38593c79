// Gestures on the ball pieces, through the whole game: press, moves and release posted to the input layer
// at the screen points the main camera shows the board at.
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/AnalyticsTable.h"
#include "game/core/GamePlayManager.h"
#include "game/pieces/CharMovement.h"
#include "game/ui/GUIManager.h"
#include "tests/play/support/PlayHarness.h"

namespace {

using game::Direction;
using game::SceneState;
using game::UIState;
using play::Cell;
using play::Gesture;
using play::PlayHarness;

// Layout of the first slot: balls on (1, 1), (4, 5) and (5, 1).
constexpr Cell kWestBall{1, 1};
constexpr Cell kNorthBall{4, 5};
constexpr Cell kEastBall{5, 1};

const game::CharMovement& MovementOf(const engine::GameObject* ball) {
    return *ball->GetComponent<game::CharMovement>();
}

TEST(SwipeTest, TheFirstSwipeInTheMainMenuStartsPlayAndSendsThatBallOff) {
    PlayHarness game;
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    EXPECT_EQ(game.gameplay().state, SceneState::MainMenu);

    game.Swipe(kWestBall, Direction::Left);
    EXPECT_EQ(game.gameplay().state, SceneState::InGame);
    EXPECT_EQ(MovementOf(game.BallAt(kWestBall)).moveDirection(), Direction::Left);
    EXPECT_EQ(game.SoundCount("Swipe"), 1);
    const auto rows = engine::AnalyticsTable(game.host().database()).ReadAll();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].event, "game_started");
    EXPECT_EQ(rows[0].level, "1");

    engine::GameObject* ball = game.BallAt(kWestBall);
    game.RunSeconds(0.1);
    EXPECT_LT(ball->transform().position().x, 1.0f);
    for (Cell still : {kNorthBall, kEastBall}) {
        SCOPED_TRACE(still.i);
        ASSERT_NE(game.BallAt(still), nullptr);
        EXPECT_EQ(MovementOf(game.BallAt(still)).moveDirection(), Direction::Idle);
    }
}

// Travel must exceed 150 px on an axis; the press-to-release time may reach 0.3 s but not pass it.
struct ThresholdCase {
    const char* name;
    float pixels;
    double seconds;
    bool counts;
};
constexpr ThresholdCase kThresholds[] = {
    {"150 px is not enough", 150, 0.15, false},
    {"151 px is", 151, 0.15, true},
    {"exactly 0.3 s counts", 200, 0.3, true},
    {"one frame slower does not", 200, 0.3 + 1.0 / 60, false},
};

TEST(SwipeTest, DistanceIsStrictAndTimeIsInclusive) {
    for (const ThresholdCase& c : kThresholds) {
        SCOPED_TRACE(c.name);
        // A wall clock near the epoch keeps every simulated frame exact, so 18 frames are exactly 0.3 s.
        PlayHarness game({.wallClockStart = 0});
        ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
        const engine::Vec2 press = game.ScreenPoint(PlayHarness::CellPoint(kWestBall));
        game.Swipe(kWestBall, Direction::Right, {.pixels = c.pixels, .seconds = c.seconds});
        const game::CharMovement& m = MovementOf(game.BallAt(kWestBall));
        EXPECT_EQ(m.moveDirection(), c.counts ? Direction::Right : Direction::Idle);
        EXPECT_EQ(game.gameplay().state, c.counts ? SceneState::InGame : SceneState::MainMenu);
        EXPECT_EQ(game.SoundCount("Swipe"), c.counts ? 1 : 0);
        // A slow gesture is not measured, so the swipe origin stays at the press point.
        const bool tooSlow = c.seconds > 0.3;
        EXPECT_EQ(m.fingerUp == press, tooSlow);
        EXPECT_NEAR(m.fingerDown.x - press.x, c.pixels, 1e-3);
    }
}

TEST(SwipeTest, ASwipeThatStartsOffTheBallMovesNothing) {
    PlayHarness game;
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    // From the empty floor at (2, 1) across the ball at (1, 1).
    game.SwipeAt(PlayHarness::CellPoint({2, 1}), {-250, 0});
    EXPECT_EQ(game.gameplay().state, SceneState::MainMenu);
    for (engine::GameObject* ball : game.Balls()) EXPECT_EQ(MovementOf(ball).moveDirection(), Direction::Idle);
    EXPECT_EQ(game.SoundCount("Swipe"), 0);
}

TEST(SwipeTest, AFingerSwipesLikeThePointer) {
    PlayHarness game;
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    game.Swipe(kNorthBall, Direction::Down, {.touch = true});
    EXPECT_EQ(MovementOf(game.BallAt(kNorthBall)).moveDirection(), Direction::Down);
    EXPECT_EQ(game.gameplay().state, SceneState::InGame);
}

TEST(SwipeTest, ADiagonalGoesHorizontallyAndStepsTheFirstLevelHintsTwice) {
    PlayHarness game;
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    game::GamePlayManager& gm = game.gameplay();
    ASSERT_TRUE(gm.tut1 && gm.tut2 && gm.tut3 && gm.tut4);
    EXPECT_TRUE(gm.tut1->activeSelf());
    EXPECT_TRUE(gm.tut2->activeSelf());
    EXPECT_FALSE(gm.tut3->activeSelf());
    EXPECT_FALSE(gm.tut4->activeSelf());

    game.SwipeAt(PlayHarness::CellPoint(kEastBall), {200, 200});
    EXPECT_EQ(MovementOf(game.BallAt(kEastBall)).moveDirection(), Direction::Right);
    // Count 0 hid the first two hints and showed the third; count 1 swapped the third for the fourth.
    EXPECT_FALSE(gm.tut1->activeSelf());
    EXPECT_FALSE(gm.tut2->activeSelf());
    EXPECT_FALSE(gm.tut3->activeSelf());
    EXPECT_TRUE(gm.tut4->activeSelf());
    EXPECT_EQ(game.SoundCount("Swipe"), 1);
}

TEST(SwipeTest, AMovingBallIgnoresASecondSwipe) {
    PlayHarness game({.level = 2});
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    // Slot 2: the ball on (4, 2) runs down towards its glass.
    engine::GameObject* ball = game.BallAt({4, 2});
    ASSERT_NE(ball, nullptr);
    game.Swipe({4, 2}, Direction::Down, {.seconds = 0.05});
    ASSERT_EQ(MovementOf(ball).moveDirection(), Direction::Down);
    const engine::Vec3 at = ball->transform().position();
    game.SwipeAt(at, {250, 0}, {.seconds = 0.05});
    EXPECT_EQ(MovementOf(ball).moveDirection(), Direction::Down);
    EXPECT_EQ(game.SoundCount("Swipe"), 1);
}

}  // namespace
