#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Semi-implicit Euler at 0.02 s: after n steps v = -g n dt and the drop is g dt^2 n (n + 1) / 2.
TEST_F(PhysicsTest, FreeFallFollowsGravityAndWritesBack) {
    GameObject& ball = Ball("ball", {0, 10, 0});
    GameObject& floating = Ball("floating", {5, 10, 0}, {0, 0, 0}, false);
    Steps(50);
    EXPECT_NEAR(ball.transform().position().y, 10.0f - 9.81f * 0.0004f * 50 * 51 / 2, 1e-3f);
    EXPECT_NEAR(ball.GetComponent<Rigidbody>()->velocity().y, -9.81f, 1e-3f);
    EXPECT_EQ(floating.transform().position(), (Vec3{5, 10, 0}));
    EXPECT_EQ(physics.gravity(), (Vec3{0, -9.81f, 0}));
}

TEST_F(PhysicsTest, StaticColliderMovedByCodeReachesTheWorldAtTheNextStep) {
    GameObject& block = Box("block", {0, 0, 0});
    const Ray down{{3, 5, 0}, {0, -1, 0}};
    EXPECT_FALSE(physics.Raycast(down).has_value());
    block.transform().SetPosition({3, 0, 0});
    Steps(1);
    const auto hit = physics.Raycast(down);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-3f);

    block.transform().SetPosition({0, 0, 0});
    physics.SyncTransforms();
    EXPECT_FALSE(physics.Raycast(down).has_value());
}

TEST_F(PhysicsTest, DynamicBodyPlacedByCodeContinuesFromThere) {
    GameObject& ball = Ball("ball", {0, 0, 0}, {1, 0, 0}, false);
    Steps(10);
    EXPECT_NEAR(ball.transform().position().x, 0.2f, 1e-4f);
    ball.transform().SetPosition({5, 0, 0});
    Steps(10);
    EXPECT_NEAR(ball.transform().position().x, 5.2f, 1e-4f);
}

// A kinematic paddle driven by its transform pushes a resting ball and is not pushed back.
TEST_F(PhysicsTest, KinematicBodyMovedByTransformPushesDynamicOnes) {
    GameObject& paddle = Box("paddle", {-2.01f, 0, 0});
    paddle.AddComponent<Rigidbody>().isKinematic = true;
    GameObject& ball = Ball("ball", {0, 0, 0}, {}, false);
    Probe(ball);
    counter.onFixedUpdate = [&] { paddle.transform().Translate({0.04f, 0, 0}); };  // 2 units/s

    Steps(40);
    EXPECT_NEAR(paddle.transform().position().x, -2.01f + 0.04f * 40, 1e-4f);
    // The faces meet when -1.51 + 0.04 n reaches -0.5, in step 26.
    EXPECT_THAT(world.events, ElementsAre("ball<-paddle@26"));
    EXPECT_GT(ball.transform().position().x, 0.5f);
    EXPECT_GT(ball.GetComponent<Rigidbody>()->velocity().x, 1.5f);
}

// What a glass does to a ball that drops in: parent it, make it kinematic, move it by a tween.
TEST_F(PhysicsTest, SettingsChangedInAHandlerApplyFromTheNextStep) {
    GameObject& glass = Box("glass", {0, 0, 0}, {2, 1, 2}, true);
    GameObject& ball = Ball("ball", {0, 3, 0});
    auto* body = ball.GetComponent<Rigidbody>();
    Probe(ball).onTrigger = [&](Collider&) {
        ball.transform().SetParent(&glass.transform());
        body->isKinematic = true;
    };
    Steps(40);
    ASSERT_EQ(world.events.size(), 1u);
    const Vec3 held = ball.transform().position();
    Steps(20);
    EXPECT_EQ(ball.transform().position(), held);
    ball.transform().SetLocalPosition({0, -0.25f, 0});
    Steps(1);
    const auto hit = physics.Raycast({{0, 5, 0}, {0, -1, 0}}, PhysicsWorld::kUnlimited, false);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->transform, &ball.transform());
    EXPECT_NEAR(hit->point.y, 0.25f, 1e-3f);
}

}  // namespace
}  // namespace engine::test
