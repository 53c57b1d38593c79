// The board props on their own, in a headless world with the tween system.
#include <initializer_list>
#include <memory>
#include <string>
#include <gtest/gtest.h>
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "game/pieces/BlockTrigger.h"
#include "game/pieces/CoinAnimationController.h"
#include "game/pieces/Cup.h"
#include "game/pieces/CubeColorize.h"
#include "game/pieces/FaceCamera.h"
#include "game/pieces/fadeout.h"
#include "tests/support/ExpectNear.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;
using engine::test::ExpectNear;

// Drives the board props in a headless world. A test creates objects through the fixture, adds the
// prop under test, advances simulated time with Run or RunFrames, and reads back transforms,
// materials or animator states. Time adds up over successive Run calls, so a later check depends
// on the steps before it. Layers supplies the animator controllers that the glass and coin tests
// need before their props start.
constexpr float kTolerance = 1e-4f;

/// Layers of plain states, one layer per list.
engine::AnimatorController Layers(std::initializer_list<std::initializer_list<const char*>> layers) {
    engine::AnimatorController c;
    for (auto states : layers) {
        // The layer is taken by reference and filled before the next emplace_back, which may move
        // the vector's elements.
        engine::AnimatorLayer& layer = c.layers.emplace_back();
        // The size already counts the new layer, so the first one is named Layer1.
        layer.name = "Layer" + std::to_string(c.layers.size());
        for (const char* state : states) layer.states.push_back({state, 2});
    }
    return c;
}

class PropsTest : public ::testing::Test {
protected:
    // The member world is built before this body runs, and the tween system is requested before a
    // test can add a prop that starts a tween.
    PropsTest() { engine::TweenSystem::In(world); }
    GameObject& Create(const char* name, Vec3 at = {}) {
        GameObject& g = world.scene().CreateObject(name);
        g.transform().SetPosition(at);
        return g;
    }
    engine::test::TestWorld world;
};

TEST_F(PropsTest, SteppedLightsTheBlocksOwnMaterialOnce) {
    auto asset = std::make_shared<engine::Material>();
    asset->SetFloat("_FlatRimSize", 0.2f);
    GameObject& block = Create("Block");
    auto& renderer = block.AddComponent<engine::MeshRenderer>();
    // The asset stays shared on purpose: stepping must light the block's own material, or each
    // block using the asset would light up with it.
    renderer.SetSharedMaterial(asset);
    auto& cube = block.AddComponent<game::CubeColorize>();

    cube.Stepped();
    EXPECT_TRUE(cube.pressed);
    world.Run(0.65);
    EXPECT_FLOAT_EQ(renderer.material().GetFloat("_FlatRimSize"), 1.0f);
    EXPECT_FLOAT_EQ(asset->GetFloat("_FlatRimSize"), 0.2f);

    // A pressed block ignores further steps: nothing tweens its rim back up.
    renderer.material().SetFloat("_FlatRimSize", 0.5f);
    // The rim was set to 0.5 by hand, which is neither the asset's 0.2 nor the lit 1.0, so a tween
    // started again would show.
    cube.Stepped();
    world.Run(0.65);
    EXPECT_FLOAT_EQ(renderer.material().GetFloat("_FlatRimSize"), 0.5f);
}

TEST_F(PropsTest, TriggeredSinksTheTileAndItsLinkAndRemovesBoth) {
    GameObject& tile = Create("Tile", {2, 1, 3});
    GameObject& gate = Create("PathBlockGate", {2, 1, 5});
    auto& trigger = tile.AddComponent<game::BlockTrigger>();
    trigger.triggerThis = gate;
    // These references turn false once their objects are destroyed, when tile and gate themselves
    // may no longer be used.
    Ref<GameObject> tileRef(tile), gateRef(gate);

    trigger.Triggered();
    // Within half a second the tile drops by 2, from y = 1 to -1, and the gate by 1.5, from 1 to
    // -0.5.
    world.Run(0.5);
    ExpectNear(tile.transform().position(), {2, -1, 3});
    ExpectNear(gate.transform().position(), {2, -0.5f, 5});
    // This makes 1.9 s in total, just short of the removal; the next 0.2 s pass it at 2.1 s.
    world.Run(1.4);
    EXPECT_TRUE(tileRef && gateRef) << "both stay until 2 s have passed";
    world.Run(0.2);
    EXPECT_FALSE(tileRef);
    EXPECT_FALSE(gateRef);
}

TEST_F(PropsTest, TriggeredWithoutALinkRaisesAndLeavesTheTile) {
    GameObject& tile = Create("Tile", {2, 1, 3});
    auto& trigger = tile.AddComponent<game::BlockTrigger>();
    EXPECT_THROW(trigger.Triggered(), std::runtime_error);
    // Longer than both the sinking and the 2 s removal, so anything started before the exception
    // would have shown by now.
    world.Run(2.5);
    ExpectNear(tile.transform().position(), {2, 1, 3});
}

TEST_F(PropsTest, FadeoutShrinksAndLifts) {
    GameObject& puff = Create("Puff", {1, 0.5f, 1});
    puff.AddComponent<game::fadeout>();
    Ref<GameObject> puffRef(puff);
    // Half of 9 s gives 1 - (1 - 0.5)^2 = 0.75, which leaves 0.25 of the z scale, while x and y
    // have already reached zero.
    world.Run(4.5);
    // Out-quad at half of the z tween's 9 s: 0.75 of the way.
    ExpectNear(puff.transform().localScale(), {0, 0, 0.25f});
    EXPECT_NEAR(puff.transform().localPosition().y, 1.7f, kTolerance);
    world.Run(4.6);
    ExpectNear(puff.transform().localScale(), {0, 0, 0});
    EXPECT_TRUE(puffRef) << "nothing destroys a faded object";
}

TEST_F(PropsTest, FaceCameraTurnsItsBackToTheMainCamera) {
    GameObject& eye = Create("Main Camera", {3, 12, -6});
    eye.SetTag(engine::Camera::kMainCameraTag);
    eye.AddComponent<engine::Camera>();
    GameObject& label = Create("Label", {3, 0, 2});
    label.AddComponent<game::FaceCamera>();

    world.RunFrames(1);
    // Forward points from the camera through the object: the back faces the viewer.
    const Vec3 away = (label.transform().position() - eye.transform().position()).Normalized();
    ExpectNear(label.transform().forward(), away);

    // From (-5, 0, 2) to the label at (3, 0, 2) is (8, 0, 0), or (1, 0, 0) normalized: the label
    // must follow a camera that moves after the first frame.
    eye.transform().SetPosition({-5, 0, 2});
    world.RunFrames(1);
    ExpectNear(label.transform().forward(), Vec3{1, 0, 0});
}

TEST_F(PropsTest, GlassesStartSwayingEachAtItsOwnPhase) {
    engine::Animator* animators[2];
    // The loop variable is a reference to the pointer, so the assignment below fills the array.
    for (engine::Animator*& animator : animators) {
        GameObject& glass = Create("Glass");
        animator = &glass.AddComponent<engine::Animator>();
        // The sway lives on the second layer: the state is looked for on every layer.
        animator->SetController(Layers({{"Rest"}, {"Still", "BeerCupAnim"}}));
        glass.AddComponent<game::Cup>();
    }
    world.RunFrames(1);
    for (engine::Animator* animator : animators) {
        EXPECT_EQ(animator->currentStateName(0), "Rest");
        EXPECT_EQ(animator->currentStateName(1), "BeerCupAnim");
        EXPECT_GE(animator->normalizedTime(1), 0.0f);
        EXPECT_LT(animator->normalizedTime(1), 1.0f);
    }
    // Both animators have run for the same single frame, so a difference can come only from where
    // each one started.
    EXPECT_NE(animators[0]->normalizedTime(1), animators[1]->normalizedTime(1));
}

TEST_F(PropsTest, CoinStartsSpinning) {
    GameObject& coin = Create("Coin");
    auto& animator = coin.AddComponent<engine::Animator>();
    animator.SetController(Layers({{"Rest", "CoinAnimation"}}));
    coin.AddComponent<game::CoinAnimationController>();
    // Adding the component changes nothing yet; the spin begins with the first frame.
    EXPECT_EQ(animator.currentStateName(), "Rest");
    world.RunFrames(1);
    EXPECT_EQ(animator.currentStateName(), "CoinAnimation");
}

}  // namespace
