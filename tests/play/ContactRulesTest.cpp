// What a ball touches decides the level: each scenario plays a small board of its own (tests/play/levels)
// with balls placed by a grid, swipes, and reads the board, the sounds and the session afterwards.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Haptics.h"
#include "engine/services/RecordingHaptics.h"
#include "engine/ui/Text.h"
#include "game/core/GamePlayManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerPreferences.h"
#include "game/pieces/CharMovement.h"
#include "game/pieces/CubeColorize.h"
#include "game/ui/GUIManager.h"
#include "tests/play/support/PlayHarness.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;
using game::Direction;
using play::Cell;
using play::PlayHarness;

/// A fresh run on `level` whose board is the template `levelFile` with balls on `balls`, in the main menu.
std::unique_ptr<PlayHarness> Start(const std::string& levelFile, std::initializer_list<Cell> balls, int level = 1) {
    // Braces zero the whole grid, so cells not listed in `balls` hold no ball. Both coordinates
    // index it directly and must lie on the board.
    game::LevelGrid grid{};
    for (Cell c : balls) grid[static_cast<size_t>(c.i)][static_cast<size_t>(c.j)] = 1;
    // The template replaces the prefab of the level's slot, not of its number: slot 1 gives
    // Prefabs/Levels/Level1.json. A path built from the raw level would miss whenever the two
    // differ.
    const int slot = game::LevelManager::SlotOf(level);
    play::PlayOptions options;
    options.level = level == 1 ? 0 : level;
    options.replace = {{"Prefabs/Levels/Level" + std::to_string(slot) + ".json", PlayHarness::LevelFile(levelFile)}};
    options.grid = grid;
    auto game = std::make_unique<PlayHarness>(options);
    // EXPECT rather than ASSERT, because a fatal gtest assertion needs a function returning void.
    // On a timeout the failure is recorded and the caller still gets the harness.
    EXPECT_TRUE(game->RunUntil([&] { return game->ui().guiActiveState == game::UIState::MainMenu; }, 5));
    return game;
}

// A null ball ends this helper but not the calling test. x and z must match to float precision, so
// the ball has to rest on its cell, while the height has 0.01 of slack.
void ExpectAt(const GameObject* ball, Vec3 expected) {
    ASSERT_NE(ball, nullptr);
    const Vec3 p = ball->transform().position();
    EXPECT_FLOAT_EQ(p.x, expected.x);
    EXPECT_NEAR(p.y, expected.y, 0.01f);
    EXPECT_FLOAT_EQ(p.z, expected.z);
}

// Needs a non-null ball that carries a CharMovement, as neither is checked. The reference reads
// live state, so tests call this again after running more frames.
const game::CharMovement& MovementOf(const GameObject* ball) { return *ball->GetComponent<game::CharMovement>(); }

int CountOf(const std::vector<std::string>& sounds, const std::string& clip) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), clip));
}

/// Scaled times of the plays of `clip`.
std::vector<double> Plays(const PlayHarness& game, const std::string& clip) {
    // Times keep the order of the trace, so front() is the earliest play and index 2 the third.
    // The clip name must match in full: "Success" does not pick up "LevelSuccess".
    std::vector<double> out;
    for (const auto& e : game.Traced("sound"))
        if (e.data.value("clip", "") == clip) out.push_back(e.time);
    return out;
}

// Searches the live board by position and ignores height. The comparison is exact, so a block is
// found only while its x and z are whole cell numbers.
const game::CubeColorize& BlockAt(PlayHarness& game, Cell cell) {
    for (auto* block : game.gameplay().world->GetComponentsInChildren<game::CubeColorize>()) {
        const Vec3 p = block->transform().position();
        if (p.x == float(cell.i) && p.z == float(cell.j)) return *block;
    }
    // A reference cannot be null, so a missing block throws, which gtest reports as a failure of
    // the running test.
    throw std::logic_error("no block there");
}

std::string ScoreText(PlayHarness& game) { return game.gameplay().updateText->text(); }

// Right raises i: the ball leaves x = 1, rolls over 2 and comes to rest on 3, one cell short of
// the wall on 4.
TEST(ContactRules, BallStopsAtAWallOnItsCell) {
    auto game = Start("WallStop", {{1, 3}});
    // Looked up before the swipe, since BallAt goes by cell and the ball is about to leave this
    // one. The pointer follows it to wherever it stops.
    GameObject* ball = game->BallAt({1, 3});
    game->Swipe({1, 3}, Direction::Right);
    game->RunSeconds(1.5);
    ExpectAt(ball, {3, 1, 3});
    EXPECT_EQ(MovementOf(ball).moveDirection(), Direction::Idle);
    EXPECT_FALSE(MovementOf(ball).isMovingFromSwipe());
    // The blocks it rolled over lit up; the one under the wall and the one behind did not.
    for (int i : {1, 2, 3}) EXPECT_TRUE(BlockAt(*game, {i, 3}).pressed) << i;
    EXPECT_FALSE(BlockAt(*game, {4, 3}).pressed);
    EXPECT_FALSE(BlockAt(*game, {0, 3}).pressed);
}

// The striker runs from x = 1 to 3, next to the struck ball on 4, and stops there. The struck ball
// takes over the direction and rolls on to 5.
TEST(ContactRules, StrikeHandsTheDirectionOn) {
    auto game = Start("StrikeChain", {{1, 3}, {4, 3}});
    // The test and the backend share this list. The backend itself is moved into Haptics, so the
    // shared pointer is how the test still reads what was recorded.
    auto haptics = std::make_shared<std::vector<std::string>>();
    engine::Haptics::Of(game->world()).SetBackend(std::make_unique<engine::RecordingHaptics>(haptics));
    GameObject* striker = game->BallAt({1, 3});
    GameObject* struck = game->BallAt({4, 3});
    game->Swipe({1, 3}, Direction::Right);
    // Stopping at the first hit sound matters: the checks below describe the moment of the strike,
    // and the struck ball's swipe flag changes about 0.1 s later.
    ASSERT_TRUE(game->RunUntil([&] { return CountOf(game->Sounds(), "BallHit") == 1; }, 1));
    EXPECT_EQ(MovementOf(striker).moveDirection(), Direction::Idle);
    EXPECT_EQ(MovementOf(struck).moveDirection(), Direction::Right);
    EXPECT_FALSE(MovementOf(struck).isMovingFromSwipe()) << "a handed-over ball passes nothing on at first";
    // The whole list is compared, so the strike must give one heavy impact and the swipe before it
    // none.
    EXPECT_EQ(*haptics, std::vector<std::string>{"HeavyImpact"});
    const std::vector<GameObject*> vfx = game->Named("HitVfx");
    ASSERT_EQ(vfx.size(), 1u);
    EXPECT_EQ(vfx[0]->transform().parent(), &game->gameplay().world->transform());
    // The striker is near x = 3 and the struck ball on 4, so they touch around 3.5. The tolerance
    // allows for the distance covered within a step.
    EXPECT_NEAR(vfx[0]->transform().position().x, 3.5f, 0.15f) << "at the point of contact";

    // 0.1 s later the struck ball moves under a swipe of its own; it reaches the wall at 0.14 s.
    game->RunSeconds(0.12);
    // 0.12 s lies between those two times. Sampled sooner, the flag would still be false; sampled
    // after the wall, the ball would have stopped.
    EXPECT_TRUE(MovementOf(struck).isMovingFromSwipe());
    game->RunSeconds(1);
    EXPECT_TRUE(game->Named("HitVfx").empty());
    ExpectAt(striker, {3, 1, 3});
    ExpectAt(struck, {5, 1, 3});
    EXPECT_EQ(MovementOf(struck).moveDirection(), Direction::Idle);
    EXPECT_EQ(CountOf(game->Sounds(), "BallHit"), 1);
    EXPECT_EQ(game->gameplay().state, game::SceneState::InGame);
}

// Each ball stops one cell before the next one's start: a goes from 0 to 1, b from 2 to 3, c from
// 4 to 5. Three balls make two strikes.
TEST(ContactRules, OneSwipeTravelsDownAChainOfThree) {
    auto game = Start("StrikeChain", {{0, 3}, {2, 3}, {4, 3}});
    GameObject* a = game->BallAt({0, 3});
    GameObject* b = game->BallAt({2, 3});
    GameObject* c = game->BallAt({4, 3});
    game->Swipe({0, 3}, Direction::Right);
    game->RunSeconds(2);
    ExpectAt(a, {1, 1, 3});
    ExpectAt(b, {3, 1, 3});
    ExpectAt(c, {5, 1, 3});
    EXPECT_EQ(CountOf(game->Sounds(), "BallHit"), 2);
}

// The balls start six cells apart and meet near x = 3. One of them stops there and the other goes
// back to its start on 6, so a single hit is heard.
TEST(ContactRules, TwoMoversMeetingHeadOnTheFirstReportedHandsOver) {
    auto game = Start("HeadOn", {{0, 3}, {6, 3}});
    GameObject* left = game->BallAt({0, 3});
    GameObject* right = game->BallAt({6, 3});
    game->Swipe({0, 3}, Direction::Right);
    game->Swipe({6, 3}, Direction::Left);
    game->RunSeconds(2);
    // The left ball's rule runs first: it stops on a cell and sends the other back the way it came.
    const Vec3 stopped = left->transform().position();
    // The exact meeting cell depends on how the steps fall, so 2, 3 and 4 are all accepted, but a
    // stop between two cells is not.
    EXPECT_EQ(stopped.x, std::round(stopped.x));
    EXPECT_GE(stopped.x, 2.0f);
    EXPECT_LE(stopped.x, 4.0f);
    EXPECT_EQ(MovementOf(left).moveDirection(), Direction::Idle);
    ExpectAt(right, {6, 1, 3});
    EXPECT_EQ(CountOf(game->Sounds(), "BallHit"), 1);
}

// Follows one fill through three moments: the frame in which the ball is taken, 3 s later when the
// liquid has risen, and 6.5 s later when the ball has sunk and the bottle is gone.
TEST(ContactRules, BallDropsIntoAGlassAndFillsIt) {
    auto game = Start("ThreeGlasses", {{4, 3}, {1, 1}, {1, 5}});
    EXPECT_EQ(ScoreText(*game), "0 / 3");
    GameObject* ball = game->BallAt({4, 3});
    Ref<GameObject> ballRef(ball);
    game->Swipe({4, 3}, Direction::Right);
    // The rename to "inGlass" is the sign of a fill. The score, the new parent and the
    // switched-off movement are checked right after it, so they must change by that same frame.
    ASSERT_TRUE(game->RunUntil([&] { return ball->name() == "inGlass"; }, 3));
    EXPECT_EQ(ScoreText(*game), "1 / 3");
    EXPECT_EQ(ball->transform().parent()->gameObject().name(), "Glass3");
    // A kinematic body is not moved by forces, and the ball's own movement is off as well, so
    // neither a push nor a swipe can carry it out of the glass.
    EXPECT_TRUE(ball->GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_FALSE(MovementOf(ball).enabled());
    EXPECT_EQ(game->Named("filled").size(), 0u) << "the volume is gone after the frame of the fill";
    ASSERT_EQ(game->Named("Bottle").size(), 1u);
    const Vec3 bottleAt = game->Named("Bottle")[0]->transform().position();
    EXPECT_FLOAT_EQ(bottleAt.x, 7.0f);
    EXPECT_FLOAT_EQ(bottleAt.y, 5.2f);
    EXPECT_FLOAT_EQ(bottleAt.z, 8.5f);
    // Has to be read now: the enlarged text is back at scale 1 by the check 3 s later.
    EXPECT_GT(game->gameplay().updateText->transform().localScale().x, 1.4f) << "the score pops";
    // Level 1: the first bottle and the first liquid.
    engine::Transform& glass = *ball->transform().parent();
    GameObject& liquid = glass.Find("Liquid")->gameObject();
    EXPECT_EQ(liquid.GetComponent<engine::MeshRenderer>()->sharedMaterial()->name, "Liquid1");
    EXPECT_TRUE(glass.Find("ConfVFX")->gameObject().GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_EQ(CountOf(game->Sounds(), "BallDrop"), 1);

    game->RunSeconds(3);
    EXPECT_FLOAT_EQ(game->gameplay().updateText->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(glass.gameObject().GetComponent<engine::MeshRenderer>()->material().GetFloat("_OutlineWidth"), 5);
    const Vec3 risen = liquid.transform().localScale();
    EXPECT_FLOAT_EQ(risen.x, 0.365f);
    EXPECT_FLOAT_EQ(risen.y, 0.4375f);
    EXPECT_FLOAT_EQ(risen.z, 0.365f);
    // Adds up to 6.5 s since the fill. By then the ball rests at y = -0.25, and the pop and the
    // pouring have each been heard once.
    game->RunSeconds(3.5);
    EXPECT_NEAR(ball->transform().position().y, -0.25f, 1e-4f);
    EXPECT_EQ(game->Named("Bottle").size(), 0u) << "the bottle goes once the liquid has risen";
    EXPECT_EQ(CountOf(game->Sounds(), "Pop"), 1);
    EXPECT_EQ(CountOf(game->Sounds(), "Pouring"), 1);
    EXPECT_EQ(game->gameplay().state, game::SceneState::InGame) << "two balls are still out";
}

// The win is timed from the last fill, not the first: the swipes are a second apart, so earlier
// liquids are still rising when the third ball drops in.
TEST(ContactRules, FillingEveryGlassWinsWhenTheLastLiquidHasRisen) {
    auto game = Start("ThreeGlasses", {{4, 1}, {4, 3}, {4, 5}});
    for (int row : {1, 3, 5}) {
        game->Swipe({4, row}, Direction::Right);
        game->RunSeconds(1);
    }
    EXPECT_EQ(ScoreText(*game), "3 / 3");
    // There is one "Success" sound per fill, so fills[2] is the moment the last glass was filled.
    const std::vector<double> fills = Plays(*game, "Success");
    ASSERT_EQ(fills.size(), 3u);
    ASSERT_TRUE(game->RunUntil([&] { return game->gameplay().state == game::SceneState::WinStage; }, 4));
    const std::vector<double> wins = Plays(*game, "LevelSuccess");
    ASSERT_EQ(wins.size(), 1u);
    EXPECT_NEAR(wins[0] - fills[2], 3.0, 0.05) << "the win waits for the last glass's liquid";

    // The success panel is asked for 1.25 s after the win.
    game->RunSeconds(1.2 - (game->world().time().time() - wins[0]));
    EXPECT_EQ(game->ui().guiActiveState, game::UIState::InGame);
    ASSERT_TRUE(game->RunUntil([&] { return game->ui().guiActiveState == game::UIState::SuccessLevel; }, 2));
}

// Touching a glass does not lose by itself. The ball stops being driven at the touch, play goes on
// while it falls, and the loss follows 2 s later with the ball below y = -2.
TEST(ContactRules, BallThatHitsAGlassAndFallsPastItLoses) {
    // The glass stands too far out, back to the board: the ball flies into its outer wall and drops.
    auto game = Start("GlassMiss", {{4, 3}, {1, 1}});
    GameObject* ball = game->BallAt({4, 3});
    game->Swipe({4, 3}, Direction::Right);
    ASSERT_TRUE(game->RunUntil([&] { return CountOf(game->Sounds(), "BallDrop") == 1; }, 2));
    // Taken from the trace rather than the clock now, so the 2 s are measured from the sound
    // itself and not from when the wait returned.
    const double grazedAt = Plays(*game, "BallDrop").front();
    EXPECT_FALSE(MovementOf(ball).enabled()) << "undriven from the first touch of the glass";
    EXPECT_EQ(game->gameplay().state, game::SceneState::InGame);
    ASSERT_TRUE(game->RunUntil([&] { return game->gameplay().state == game::SceneState::DeadStage; }, 3));
    EXPECT_NEAR(Plays(*game, "Death").front() - grazedAt, 2.0, 0.05) << "the fall-out check";
    EXPECT_LT(ball->transform().position().y, -2.0f);
}

// The same board is played at three levels, so a different bottle or liquid can come only from the
// level number.
TEST(ContactRules, TheLevelBandPicksTheBottleAndTheLiquid) {
    struct BandCase {
        int level;
        const char* bottle;
        const char* liquid;
    };
    // With level 1, which the fill test covers, the sampled levels 1, 6, 11 and 16 alternate
    // between the first pair and the second.
    constexpr BandCase kBands[] = {{6, "Bottle2", "Liquid2"}, {11, "Bottle", "Liquid1"}, {16, "Bottle2", "Liquid2"}};
    for (const BandCase& c : kBands) {
        SCOPED_TRACE(c.level);
        auto game = Start("ThreeGlasses", {{4, 3}}, c.level);
        GameObject* ball = game->BallAt({4, 3});
        game->Swipe({4, 3}, Direction::Right);
        ASSERT_TRUE(game->RunUntil([&] { return ball->name() == "inGlass"; }, 3));
        GameObject& liquid = ball->transform().parent()->Find("Liquid")->gameObject();
        EXPECT_EQ(liquid.GetComponent<engine::MeshRenderer>()->sharedMaterial()->name, c.liquid);
        EXPECT_EQ(game->Named(c.bottle).size(), 1u);
        // Together with the line before, this rules out the other bottle: one of the expected kind
        // and one in total leaves none of the other.
        EXPECT_EQ(game->Named("Bottle").size() + game->Named("Bottle2").size(), 1u);
    }
}

// A full second is run, so the ball has time to stay on the trap after the loss, and still one
// death sound is heard.
TEST(ContactRules, TrapLoses) {
    auto game = Start("Trap", {{1, 3}});
    game->Swipe({1, 3}, Direction::Right);
    game->RunSeconds(1);
    EXPECT_EQ(game->gameplay().state, game::SceneState::DeadStage);
    EXPECT_EQ(CountOf(game->Sounds(), "Death"), 1);
}

// One glass takes one ball. The first to be handled fills it and counts; the second, inside the
// same volume, turns the run into a loss.
TEST(ContactRules, TwoBallsReachingOneGlassTogetherLose) {
    auto game = Start("TwoInOneGlass", {{2, 1}, {2, 5}});
    GameObject* first = game->BallAt({2, 1});
    GameObject* second = game->BallAt({2, 5});
    // This swipe is there to leave the main menu, as the overlap below has to happen in a running
    // game. The assert after it confirms that neither ball has ended the run.
    game->Swipe({2, 1}, Direction::Right);
    game->RunSeconds(1);
    ASSERT_EQ(game->gameplay().state, game::SceneState::InGame);
    // Both balls inside the glass's volume for the same physics step, as when two drop in at once.
    for (auto [ball, z] : {std::pair{first, 2.8f}, std::pair{second, 3.2f}}) {
        // The centres sit 0.2 to either side of z = 3 and below the height of 1 at which balls
        // roll, so one physics step finds both inside.
        ball->transform().SetPosition({7.0f, -0.3f, z});
        // Clears leftover speed, which could carry a ball out of the volume before the step that
        // should see both.
        ball->GetComponent<engine::Rigidbody>()->SetVelocity({});
    }
    game->RunSeconds(0.1);
    EXPECT_EQ(game->gameplay().state, game::SceneState::DeadStage);
    EXPECT_EQ(CountOf(game->Sounds(), "Death"), 1);
    EXPECT_EQ(game->Named("inGlass").size(), 1u);
    EXPECT_EQ(ScoreText(*game), "1 / 2");
}

/// Three glasses, the ball from (4, 3) dropped into the one at the end of its row, and the ball on (2, 3)
/// behind it in the same row; `inGlass` is the first ball.
std::unique_ptr<PlayHarness> WithABallInAGlass(GameObject*& inGlass) {
    // The caller must keep the returned harness for as long as it uses `inGlass`, since the ball
    // belongs to that game's scene.
    auto game = Start("ThreeGlasses", {{4, 3}, {2, 3}, {1, 5}});
    inGlass = game->BallAt({4, 3});
    game->Swipe({4, 3}, Direction::Right);
    // A miss here does not stop the caller, which is why each test using this helper asserts the
    // name again before going on.
    EXPECT_TRUE(game->RunUntil([&] { return inGlass->name() == "inGlass"; }, 3));
    return game;
}

TEST(ContactRules, StrikingABallInAGlassLoses) {
    GameObject* first = nullptr;
    auto game = WithABallInAGlass(first);
    ASSERT_EQ(first->name(), "inGlass");
    game->RunSeconds(0.5);
    game->Swipe({2, 3}, Direction::Right);
    ASSERT_TRUE(game->RunUntil([&] { return game->gameplay().state == game::SceneState::DeadStage; }, 3));
    // The striker gets no hit: the loss comes first.
    const std::vector<double> deaths = Plays(*game, "Death"), hits = Plays(*game, "BallHit");
    // Guards front() below, which must not be called on an empty vector.
    ASSERT_FALSE(deaths.empty());
    // A hit sound is not required. If there is one, it may not come before the death sound.
    if (!hits.empty()) {
        EXPECT_LE(deaths.front(), hits.front());
    }
    EXPECT_EQ(ScoreText(*game), "1 / 3");
}

// Waiting until the ball has settled makes its position a fixed reference: whatever moves it
// afterwards must come from the strike.
TEST(ContactRules, ABallInAGlassStrikesNothing) {
    GameObject* first = nullptr;
    auto game = WithABallInAGlass(first);
    ASSERT_EQ(first->name(), "inGlass");
    game->RunSeconds(6.5);  // the ball has sunk to the bottom of the glass
    const Vec3 settled = first->transform().position();
    const double swipedAt = game->now();
    game->Swipe({2, 3}, Direction::Right);
    ASSERT_TRUE(game->RunUntil([&] { return game->gameplay().state == game::SceneState::DeadStage; }, 3));
    const double lostAt = game->now();
    game->RunSeconds(3);
    // The loss comes at the strike, with no hit and no effect; the ball in the glass keeps its place.
    EXPECT_EQ(CountOf(game->Sounds(), "BallHit"), 0);
    // The trace is searched instead of the live scene, because a hit effect removes itself within
    // about a second and would be gone after these 3 s in any case.
    for (const auto& e : game->Traced("object.created")) {
        if (e.time > swipedAt) {
            EXPECT_NE(e.data.value("name", ""), "HitVfx");
        }
    }
    // Compared exactly, so even a slight nudge from the striker fails.
    EXPECT_EQ(first->transform().position(), settled);
    ASSERT_EQ(Plays(*game, "Death").size(), 1u);
    EXPECT_LT(Plays(*game, "Death").front(), lostAt + 0.05);
}

// Contact goes on long after the loss, so a rule that fired again on a later touch would show up
// as a second death or fail sound.
TEST(ContactRules, ALossIsOneLoss) {
    GameObject* first = nullptr;
    auto game = WithABallInAGlass(first);
    ASSERT_EQ(first->name(), "inGlass");
    game->RunSeconds(0.5);
    // The second ball runs onto the first while it still bounces in the glass, and stays on it.
    game->Swipe({2, 3}, Direction::Right);
    game->RunSeconds(4);
    EXPECT_EQ(CountOf(game->Sounds(), "Death"), 1);
    EXPECT_EQ(CountOf(game->Sounds(), "LevelFail"), 1);
    EXPECT_EQ(game->ui().guiActiveState, game::UIState::FailLevel);
}

// The ball rolls from x = 1 to 4 across both coins. Two coins must pay 2: a coin counted twice
// would give more, a missed one less.
TEST(ContactRules, EachCoinCountsOnce) {
    auto game = Start("Coins", {{1, 3}});
    game->Swipe({1, 3}, Direction::Right);
    game->RunSeconds(1.5);
    ExpectAt(game->BallAt({4, 3}), {4, 1, 3});
    EXPECT_TRUE(game->Named("Coin1").empty());
    EXPECT_TRUE(game->Named("Coin2").empty());
    // What the session pays out is what GainCoin counted.
    game->gameplay().EndSession();
    EXPECT_EQ(game->store().GetInt(game::PlayerPreferences::COIN, 0), 2);
}

// The ball sets off the tile in passing and rolls on to (5, 3), while the tile and its gate sink
// and are then removed.
TEST(ContactRules, TriggerTileSinksWithItsLinkedObject) {
    auto game = Start("TriggerTile", {{1, 3}});
    game->Swipe({1, 3}, Direction::Right);
    ASSERT_TRUE(game->RunUntil([&] { return CountOf(game->Sounds(), "TriggerStep") == 1; }, 1));
    GameObject* tile = game->Named("Tile").at(0);
    GameObject* gate = game->Named("PathBlockGate").at(0);
    // The raw pointers dangle once the objects are destroyed. These references turn false instead,
    // so they are what the later checks may use.
    Ref<GameObject> tileRef(tile), gateRef(gate);
    // Long enough for both to finish sinking, the tile to -1 and the gate to -0.5, and short
    // enough that neither has been removed yet.
    game->RunSeconds(0.55);
    EXPECT_NEAR(tile->transform().position().y, -1.0f, 1e-4f);
    EXPECT_NEAR(gate->transform().position().y, -0.5f, 1e-4f);
    game->RunSeconds(1.5);
    EXPECT_FALSE(tileRef);
    EXPECT_FALSE(gateRef);
    EXPECT_EQ(CountOf(game->Sounds(), "TriggerStep"), 1);
    ExpectAt(game->BallAt({5, 3}), {5, 1, 3});
}

// Crossing the line wins at once, within the second run here, without the wait for rising liquid
// that a win by glasses has. The score still reads "0 / 2".
TEST(ContactRules, FinishLineWinsWithGlassesStillEmpty) {
    auto game = Start("FinishLine", {{1, 3}, {1, 5}});
    game->Swipe({1, 3}, Direction::Right);
    game->RunSeconds(1);
    EXPECT_EQ(game->gameplay().state, game::SceneState::WinStage);
    EXPECT_EQ(CountOf(game->Sounds(), "LevelSuccess"), 1);
    EXPECT_EQ(ScoreText(*game), "0 / 2");
}

}  // namespace
