// Board building, the session's counters and the physics of a driven ball, through the whole game.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/GamePlayManager.h"
#include "game/core/PlayerPreferences.h"
#include "game/pieces/CharMovement.h"
#include "game/ui/GUIManager.h"
#include "tests/play/support/PlayHarness.h"

namespace {

using game::Direction;
using game::SceneState;
using game::UIState;
using play::Cell;
using play::PlayHarness;

// Walks the tree below root depth first. The root itself is not counted, and the children of a
// match are searched too. Names must match whole, so "Block" does not count "Block2".
int CountNamed(engine::GameObject& root, const std::string& name) {
    int n = 0;
    for (engine::Transform* child : root.transform().GetChildren()) {
        if (child->gameObject().name() == name) ++n;
        n += CountNamed(child->gameObject(), name);
    }
    return n;
}

// Level 2 on the board template `board`, with one ball on (0, 3) and nothing else.
play::PlayOptions OneBallOn(const std::string& board) {
    game::LevelGrid grid{};
    // The first index is the cell's x and the second its z; the other cells stay 0 from the
    // initialiser.
    grid[0][3] = 1;
    // The level number stays 2; the content file of that level is swapped for the given board, and
    // the grid decides where the ball stands.
    return {.level = 2, .replace = {{"Prefabs/Levels/Level2.json", PlayHarness::LevelFile(board)}}, .grid = grid};
}

// What a level number must produce: the name of the board object, the name of its floor pieces,
// the number of balls and whether the hints appear.
struct BoardCase {
    int level;
    const char* levelTemplate;
    const char* floor;
    int balls;
    bool tutorial;
};
// Levels 11 and 16 reuse the templates of levels 1 and 6, ten lower. The hints belong to level
// number 1 and not to its template: level 11 has the same board without them.
constexpr BoardCase kBoards[] = {
    {1, "Level1", "Block", 3, true},
    {5, "Level5", "Block", 5, false},
    {6, "Level6", "Block2", 3, false},
    {11, "Level1", "Block", 3, false},
    {16, "Level6", "Block2", 3, false},
};

TEST(BoardTest, TheLevelNumberPicksTheSlotTheFloorLookAndTheTutorial) {
    for (const BoardCase& c : kBoards) {
        SCOPED_TRACE(c.level);
        PlayHarness game({.level = c.level});
        game::GamePlayManager& gm = game.gameplay();
        ASSERT_TRUE(gm.world);
        EXPECT_EQ(gm.world->name(), c.levelTemplate);
        EXPECT_EQ(CountNamed(*gm.world.Get(), c.floor), 49);
        // The std::string makes this a comparison of text; two plain char pointers would be
        // compared by address. The other floor look must not appear at all.
        EXPECT_EQ(CountNamed(*gm.world.Get(), c.floor == std::string("Block") ? "Block2" : "Block"), 0);
        EXPECT_EQ(static_cast<int>(game.Balls().size()), c.balls);
        EXPECT_EQ(gm.activePlayer, c.balls);
        EXPECT_EQ(gm.updateText->text(), "0 / " + std::to_string(c.balls));
        EXPECT_EQ(game.world().scene().FindWithTag("Tut1") != nullptr, c.tutorial);
        EXPECT_EQ(static_cast<bool>(gm.tut1), c.tutorial);
        for (engine::GameObject* ball : game.Balls()) {
            const engine::Vec3 p = ball->transform().position();
            // A ball rests at height 1 with whole x and z, which puts it exactly on a cell.
            EXPECT_EQ(p.y, 1.0f);
            EXPECT_EQ(p.x, std::round(p.x));
            EXPECT_EQ(p.z, std::round(p.z));
        }
    }
}

// Portrait framing: every floor block and every glass of every slot is on the screen, in front of the camera.
TEST(BoardTest, TheCameraFramesEveryBoardWithItsGlasses) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        PlayHarness game({.level = level});
        const engine::Camera& camera = game.camera();
        auto inView = [&](engine::Vec3 world) {
            const engine::Vec3 s = camera.WorldToScreenPoint(world);
            EXPECT_GT(s.z, 0);
            EXPECT_GT(s.x, 0);
            EXPECT_LT(s.x, camera.viewport.width);
            EXPECT_GT(s.y, 0);
            EXPECT_LT(s.y, camera.viewport.height);
        };
        for (engine::Transform* piece : game.gameplay().world->transform().GetChildren()) {
            const engine::GameObject& object = piece->gameObject();
            SCOPED_TRACE(object.name());
            // A block's whole top; a glass as far as its cup is drawn, which is narrower than its cell.
            if (object.name().starts_with("Block")) {
                for (float dx : {-0.5f, 0.5f})
                    for (float dz : {-0.5f, 0.5f}) inView(piece->position() + engine::Vec3{dx, 0.5f, dz});
            } else if (object.name().starts_with("Glass")) {
                const engine::Mat4 toWorld = piece->localToWorld();
                for (engine::Vec3 v : object.GetComponent<engine::MeshRenderer>()->mesh()->vertices)
                    inView(toWorld.MultiplyPoint(v));
            }
        }
    }
}

TEST(BoardTest, EveryEffectIsMadeOnceOutOfSightAtStartUp) {
    PlayHarness game;
    // The first frame has run: the warm-up copy hangs under the camera, shrunk to nothing.
    const auto warm = game.Named("HitVfx");
    ASSERT_EQ(warm.size(), 1u);
    EXPECT_EQ(warm[0]->transform().parent(), &game.camera().transform());
    EXPECT_EQ(warm[0]->transform().localPosition(), (engine::Vec3{0, 0, 10}));
    EXPECT_EQ(warm[0]->transform().localScale(), (engine::Vec3{0, 0, 0}));
    game.RunSeconds(0.15);
    EXPECT_TRUE(game.Named("HitVfx").empty());
}

TEST(BoardTest, SpawnVfxPlacesATimedEffect) {
    PlayHarness game;
    // Lets the start-up copy of HitVfx expire first, so that the counts below start from none.
    game.RunSeconds(0.2);
    game::GamePlayManager& gm = game.gameplay();
    gm.SpawnVfx("HitVfx", {2, 1, 3}, 0.5f);
    auto effects = game.Named("HitVfx");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->transform().position(), (engine::Vec3{2, 1, 3}));
    EXPECT_EQ(effects[0]->transform().parent(), nullptr);
    // Both effects start at the same moment with lives of 0.5 and 1 second. After the 0.6 seconds
    // run below, the first is gone and the second, under the board, is left.
    gm.SpawnVfx("HitVfx", {1, 1, 1}, 1.0f, &gm.world->transform());
    EXPECT_EQ(game.Named("HitVfx").size(), 2u);
    game.RunSeconds(0.6);
    effects = game.Named("HitVfx");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_TRUE(effects[0]->transform().IsChildOf(gm.world->transform()));
    EXPECT_THROW(gm.SpawnVfx("Sparkles", {}, 1.0f), std::out_of_range);
}

TEST(BoardTest, TheFirstLevelHidesTheLastTwoHints) {
    PlayHarness game;
    game::GamePlayManager& gm = game.gameplay();
    // Checked with ASSERT because the lines below dereference all four references.
    ASSERT_TRUE(gm.tut1 && gm.tut2 && gm.tut3 && gm.tut4);
    EXPECT_TRUE(gm.tut1->activeSelf());
    EXPECT_TRUE(gm.tut2->activeSelf());
    EXPECT_FALSE(gm.tut3->activeSelf());
    EXPECT_FALSE(gm.tut4->activeSelf());
    // The pack is part of the first board, so it goes with it.
    EXPECT_TRUE(gm.tut1->transform().IsChildOf(gm.world->transform()));
}

// The score is the heads-up display's own label: the one the UI fades in with play and out after it.
TEST(BoardTest, TheScoreTextIsTheHeadsUpDisplaysLabel) {
    PlayHarness game;
    game::GamePlayManager& gm = game.gameplay();
    const auto tagged = game.world().scene().FindGameObjectsWithTag("UpdateText");
    ASSERT_EQ(tagged.size(), 1u);
    ASSERT_TRUE(gm.updateText);
    // Compares addresses: the label the manager writes to must be the tagged object itself, not
    // another one with the same text.
    EXPECT_EQ(&gm.updateText->gameObject(), tagged[0]);
    EXPECT_EQ(tagged[0]->name(), "LevelText");
    ASSERT_NE(tagged[0]->transform().parent(), nullptr);
    EXPECT_EQ(tagged[0]->transform().parent()->gameObject().name(), "PuzzleIngame");

    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    EXPECT_LT(gm.updateText->color().a, 0.5f) << "hidden in the main menu";
    // The score text is already set while the label is faded out, so the fade alone brings it into
    // view.
    EXPECT_EQ(gm.updateText->text(), "0 / 3");
    game.Swipe({1, 1}, Direction::Left);
    ASSERT_TRUE(game.WaitForUI(UIState::InGame));
    EXPECT_FLOAT_EQ(gm.updateText->color().a, 1.0f) << "shown with play";
}

TEST(BoardTest, EndSessionPaysTheCoinsAndRemovesTheBoardWithItsHints) {
    PlayHarness game;
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    game::GamePlayManager& gm = game.gameplay();
    game.Swipe({1, 1}, Direction::Up);
    ASSERT_EQ(gm.state, SceneState::InGame);
    gm.GainCoin({1, 1, 1});
    gm.GainCoin({1, 1, 1});
    // A second reference to the board. The manager clears its own in EndSession, so this copy is
    // what shows whether the object itself was destroyed.
    const engine::Ref<engine::GameObject> board = gm.world;

    gm.EndSession();
    EXPECT_EQ(gm.state, SceneState::MainMenu);
    EXPECT_EQ(game.store().GetInt(game::PlayerPreferences::COIN, 0), 2);
    EXPECT_EQ(gm.activePlayer, 0);
    EXPECT_FALSE(gm.world);
    // The manager's reference is checked straight after EndSession, but the objects are expected
    // to be gone only once a frame has run.
    game.Frame();
    EXPECT_FALSE(board);
    EXPECT_TRUE(game.Balls().empty());
    EXPECT_EQ(game.Named("Block").size(), 0u);
    EXPECT_FALSE(gm.tut1);
}

TEST(BoardTest, ABallThatRollsOffAnEdgeFallsAndLosesTheLevel) {
    PlayHarness game(OneBallOn("OpenBoard"));
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    engine::GameObject* ball = game.BallAt({0, 3});
    ASSERT_NE(ball, nullptr);
    auto* body = ball->GetComponent<engine::Rigidbody>();
    game.Swipe({0, 3}, Direction::Left);

    // Off the rim at x = -0.5 the ball keeps its travel and drops faster on every physics step (a frame
    // of 1/60 s holds one step or none).
    std::vector<float> fall;
    ASSERT_TRUE(game.RunUntil([&] {
        const float vy = body->velocity().y;
        // A frame without a physics step shows the same velocity again. Dropping repeats leaves
        // one entry per step; with them, the comparison of neighbours below would fail on equal
        // values.
        if (vy < 0 && (fall.empty() || vy != fall.back())) fall.push_back(vy);
        return game.gameplay().state != SceneState::InGame;
    }, 3));
    // At least four samples, so that the loop below compares three pairs or more and cannot pass
    // on an empty list.
    ASSERT_GT(fall.size(), 3u);
    // Downward speed is negative, so falling faster means a smaller number: after -0.5 the next
    // entry must be -0.8 or less.
    for (size_t k = 1; k < fall.size(); ++k) EXPECT_LE(fall[k], fall[k - 1] - 0.3f) << k;
    EXPECT_EQ(game.gameplay().state, SceneState::DeadStage);
    EXPECT_LT(ball->transform().position().y, -2.0f);
    EXPECT_LT(ball->transform().position().x, -0.5f);
    // The sideways speed must be exactly what it was on the floor: falling does not slow the
    // travel.
    EXPECT_EQ(body->velocity().x, -7.0f);
    EXPECT_EQ(game.SoundCount("Death"), 1);

    // The fail sound and the fail screen come some time after the death, so the clock has to run
    // on before they are checked.
    game.RunSeconds(1.3);
    EXPECT_EQ(game.SoundCount("LevelFail"), 1);
    EXPECT_TRUE(game.WaitForUI(UIState::FailLevel));
}

TEST(BoardTest, ADirectionOutsideTheFiveTurnsTheBallToYawZeroAndIsDroppedAtTheNextStep) {
    PlayHarness game(OneBallOn("WallRow"));
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    engine::GameObject* ball = game.BallAt({0, 3});
    ASSERT_NE(ball, nullptr);
    auto& movement = *ball->GetComponent<game::CharMovement>();
    // Play is entered by setting the state directly. A swipe would also give the ball a direction,
    // and this test sets its own.
    game.gameplay().state = SceneState::InGame;
    movement.SetDirection(Direction::Left);
    // Left moves a ball towards negative x, yet its forward points to positive x. Starting from
    // yaw 90 also makes the yaw 0 expected below a real change.
    ASSERT_NEAR(ball->transform().forward().x, 1.0f, 1e-5f) << "yaw 90";

    movement.SetDirection(static_cast<Direction>(7));
    EXPECT_EQ(movement.moveDirection(), static_cast<Direction>(7));
    EXPECT_NEAR(ball->transform().forward().z, 1.0f, 1e-5f) << "yaw 0";
    // One frame may pass without a physics step, so two are run to let a step see the bad
    // direction.
    game.Frame();
    game.Frame();
    EXPECT_EQ(movement.moveDirection(), Direction::Idle);
    EXPECT_EQ(ball->transform().position().x, 0.0f) << "held in place";
}

TEST(BoardTest, ABallSentAlongARowStaysOnTheFloorAndEndsOnACell) {
    PlayHarness game(OneBallOn("WallRow"));
    ASSERT_TRUE(game.WaitForUI(UIState::MainMenu));
    engine::GameObject* ball = game.BallAt({0, 3});
    ASSERT_NE(ball, nullptr);
    auto* body = ball->GetComponent<engine::Rigidbody>();
    const auto& movement = *ball->GetComponent<game::CharMovement>();
    game.Swipe({0, 3}, Direction::Right);

    float worstHeight = 0, worstVy = 0;
    int frames = 0;
    ASSERT_TRUE(game.RunUntil([&] {
        ++frames;
        // The condition doubles as a probe: each time it is asked, it records the largest distance
        // from height 1 and the largest vertical speed so far, so a brief bump on the way is
        // caught too.
        worstHeight = std::max(worstHeight, std::abs(ball->transform().position().y - 1));
        worstVy = std::max(worstVy, std::abs(body->velocity().y));
        return movement.moveDirection() == Direction::Idle;
    }, 2));
    // Five units at 7 per second take about 0.71 seconds, or some 43 frames of 1/60 second. More
    // than 30 rules out a ball that jumps to its goal.
    EXPECT_GT(frames, 30);  // five cells at 7 units per second
    EXPECT_LT(worstHeight, 0.01f);
    EXPECT_LT(worstVy, 0.05f);

    // The wall on (6, 3) stops it; the snap tween puts it exactly on (5, 3).
    game.RunSeconds(0.3);
    const engine::Vec3 p = ball->transform().position();
    EXPECT_EQ(p.x, 5.0f);
    EXPECT_EQ(p.y, 1.0f);
    EXPECT_EQ(p.z, 3.0f);
}

}  // namespace
