// How a strike looks: the striker squashes as it stops, the struck ball stretches along its way and
// trails while it slides, the camera gives a small punch; then everything is back at rest. Under reduced
// motion none of it plays.
#include <algorithm>
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Screen.h"
#include "game/core/GameSettings.h"
#include "game/core/LevelManager.h"
#include "game/pieces/CharMovement.h"
#include "tests/play/support/PlayHarness.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::Direction;
using play::PlayHarness;

struct Seen {
    float strikerLowest = 1;     // the striker model's smallest height scale
    float struckLongest = 1;     // the struck model's largest scale along its way
    float cameraFarthest = 0;    // from where the camera rests
    bool trailed = false;        // the struck ball's trail played
};

enum class Calm { No, BySetting, BySystem };

Seen StrikeAndWatch(Calm calm) {
    game::LevelGrid grid{};
    grid[1][3] = grid[4][3] = 1;
    PlayHarness game({.replace = {{"Prefabs/Levels/Level1.json", PlayHarness::LevelFile("StrikeChain")}}, .grid = grid});
    EXPECT_TRUE(game.WaitForUI(game::UIState::MainMenu));
    game.world().GetSystem<game::GameSettings>()->SetReducedMotion(calm == Calm::BySetting);
    engine::Screen::In(game.world()).SetDeviceReducedMotion(calm == Calm::BySystem);
    GameObject* striker = game.BallAt({1, 3});
    GameObject* struck = game.BallAt({4, 3});
    EXPECT_TRUE(striker && struck);
    if (!striker || !struck) return {};
    const Vec3 rest = game.camera().transform().position();
    auto modelOf = [](GameObject* ball) -> engine::Transform& { return *ball->transform().Find("Model"); };
    auto* trail = struck->transform().Find("Trail")->gameObject().GetComponent<engine::ParticleSystem>();

    Seen seen;
    game.Swipe({1, 3}, Direction::Right);
    for (int frame = 0; frame < 120; ++frame) {
        game.Frame();
        seen.strikerLowest = std::min(seen.strikerLowest, modelOf(striker).localScale().y);
        seen.struckLongest = std::max(seen.struckLongest, modelOf(struck).localScale().x);
        seen.cameraFarthest = std::max(seen.cameraFarthest, Vec3::Distance(game.camera().transform().position(), rest));
        seen.trailed = seen.trailed || trail->isPlaying();
    }
    // Two seconds on, the struck ball rests at the wall and everything is as it was.
    EXPECT_EQ(struck->GetComponent<game::CharMovement>()->moveDirection(), Direction::Idle);
    for (GameObject* ball : {striker, struck}) {
        const Vec3 s = modelOf(ball).localScale();
        EXPECT_FLOAT_EQ(s.x, 1);
        EXPECT_FLOAT_EQ(s.y, 1);
        EXPECT_FLOAT_EQ(s.z, 1);
    }
    EXPECT_LT(Vec3::Distance(game.camera().transform().position(), rest), 1e-4f);
    EXPECT_FALSE(trail->isPlaying());
    return seen;
}

TEST(BallMotionLook, AStrikeSquashesStretchesTrailsAndPunches) {
    const Seen seen = StrikeAndWatch(Calm::No);
    EXPECT_LT(seen.strikerLowest, 0.9f) << "the striker squashes as it stops";
    EXPECT_GT(seen.struckLongest, 1.1f) << "the struck ball stretches along its way";
    EXPECT_GT(seen.cameraFarthest, 0.1f) << "the camera punches";
    EXPECT_LT(seen.cameraFarthest, 0.5f) << "a small punch";
    EXPECT_TRUE(seen.trailed);
}

TEST(BallMotionLook, ReducedMotionKeepsBallsAndCameraStill) {
    // The game's own setting, and the system's (a page's prefers-reduced-motion) alike.
    for (Calm calm : {Calm::BySetting, Calm::BySystem}) {
        SCOPED_TRACE(calm == Calm::BySetting ? "setting" : "system");
        const Seen seen = StrikeAndWatch(calm);
        EXPECT_FLOAT_EQ(seen.strikerLowest, 1);
        EXPECT_FLOAT_EQ(seen.struckLongest, 1);
        EXPECT_FLOAT_EQ(seen.cameraFarthest, 0);
        EXPECT_FALSE(seen.trailed);
    }
}

}  // namespace
