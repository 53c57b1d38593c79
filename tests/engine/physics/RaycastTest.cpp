#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

class RaycastTest : public PhysicsTest {
protected:
    // Unit boxes on the x axis, made out of order so that registration order is not distance order.
    void Row() {
        Box("far", {6, 0, 0});
        Box("near", {2, 0, 0});
        Box("middle", {4, 0, 0});
    }
};

TEST_F(RaycastTest, FirstHitNamesColliderPointNormalAndDistance) {
    Row();
    const auto hit = physics.Raycast({{0, 0, 0}, {1, 0, 0}});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().name(), "near");
    EXPECT_EQ(hit->transform, &hit->collider->transform());
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_NEAR(hit->distance, 1.5f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 1.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
}

TEST_F(RaycastTest, AllHitsComeNearestFirstWithinTheLength) {
    Row();
    const auto all = physics.RaycastAll({{0, 0, 0}, {2, 0, 0}});  // the direction need not be unit
    ASSERT_EQ(all.size(), 3u);
    const char* names[] = {"near", "middle", "far"};
    const float distances[] = {1.5f, 3.5f, 5.5f};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(all[i].collider->gameObject().name(), names[i]);
        EXPECT_NEAR(all[i].distance, distances[i], 1e-3f);
    }
    EXPECT_EQ(physics.RaycastAll({{0, 0, 0}, {1, 0, 0}}, 4.0f).size(), 2u);
    EXPECT_FALSE(physics.Raycast({{0, 0, 0}, {1, 0, 0}}, 1.0f).has_value());
    EXPECT_TRUE(physics.RaycastAll({{0, 0, 0}, {-1, 0, 0}}).empty());
}

// The swipe test casts from inside nothing, but the falling test casts down from a ball's centre.
TEST_F(RaycastTest, ColliderHoldingTheOriginIsNotHit) {
    Ball("ball", {0, 1, 0}, {}, false);
    Box("floor", {0, 0, 0});
    const auto all = physics.RaycastAll({{0, 1, 0}, {0, -1, 0}}, 1.0f);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].collider->gameObject().name(), "floor");
    EXPECT_NEAR(all[0].distance, 0.5f, 1e-3f);
}

TEST_F(RaycastTest, TriggersAreHitUnlessAskedNot) {
    Box("coin", {2, 0, 0}, {1, 1, 1}, true);
    Box("wall", {4, 0, 0});
    EXPECT_EQ(physics.Raycast({{0, 0, 0}, {1, 0, 0}})->collider->gameObject().name(), "coin");
    EXPECT_EQ(physics.Raycast({{0, 0, 0}, {1, 0, 0}}, PhysicsWorld::kUnlimited, false)->collider->gameObject().name(),
              "wall");
}

// A hit on any collider of a body reports the body's transform: that is how a ball knows it was touched.
TEST_F(RaycastTest, HitOnAChildColliderReportsTheBody) {
    GameObject& body = world.scene().CreateObject("body");
    body.transform().SetPosition({0, 0, 5});
    GameObject& part = world.scene().CreateObject("part", &body.transform());
    part.transform().SetLocalPosition({2, 0, 0});
    auto& box = part.AddComponent<BoxCollider>();
    auto& rb = body.AddComponent<Rigidbody>();
    rb.useGravity = false;

    const auto hit = physics.Raycast({{2, 5, 5}, {0, -1, 0}});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &box);
    EXPECT_EQ(hit->rigidbody, &rb);
    EXPECT_EQ(hit->transform, &body.transform());
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

// Several boxes on one object, as a glass is built: each is a shape of its own, all naming the object.
TEST_F(RaycastTest, SeveralCollidersOnOneObject) {
    GameObject& glass = world.scene().CreateObject("glass");
    auto& left = glass.AddComponent<BoxCollider>();
    left.center = {-1, 0, 0};
    left.size = {0.2f, 2, 2};
    auto& right = glass.AddComponent<BoxCollider>();
    right.center = {1, 0, 0};
    right.size = {0.2f, 2, 2};
    glass.transform().SetPosition({0, 0, 3});

    const auto all = physics.RaycastAll({{-5, 0, 3}, {1, 0, 0}});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, &left);
    EXPECT_NEAR(all[0].distance, 3.9f, 1e-3f);
    EXPECT_EQ(all[1].collider, &right);
    EXPECT_NEAR(all[1].distance, 5.9f, 1e-3f);
}

}  // namespace
}  // namespace engine::test
