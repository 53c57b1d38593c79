#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// The ball's surface starts 1 unit from the wall and closes at 4.5 units/s: it touches during step 12
// (0.22 s to 0.24 s).
TEST_F(PhysicsTest, ContactComesInTheStepOfTheTouchToBothObjects) {
    GameObject& wall = Box("wall", {2, 0, 0});
    GameObject& ball = Ball("ball", {0, 0, 0}, {4.5f, 0, 0}, false);
    ContactProbe& wallProbe = Probe(wall);
    ContactProbe& ballProbe = Probe(ball);

    Steps(11);
    EXPECT_TRUE(world.events.empty());
    Steps(1);
    EXPECT_THAT(world.events, ElementsAre("wall<-ball@12", "ball<-wall@12"));

    ASSERT_EQ(ballProbe.collisions.size(), 1u);
    const Collision& seenByBall = ballProbe.collisions[0];
    EXPECT_EQ(seenByBall.gameObject, &wall);
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    EXPECT_EQ(seenByBall.transform, &wall.transform());
    ASSERT_FALSE(seenByBall.contacts.empty());
    EXPECT_NEAR(seenByBall.contacts[0].point.x, 1.5f, 0.05f);
    EXPECT_NEAR(seenByBall.contacts[0].normal.x, -1.0f, 1e-3f);  // from the wall towards the ball

    const Collision& seenByWall = wallProbe.collisions.at(0);
    EXPECT_EQ(seenByWall.gameObject, &ball);
    EXPECT_EQ(seenByWall.rigidbody, ball.GetComponent<Rigidbody>());
    EXPECT_NEAR(seenByWall.contacts.at(0).normal.x, 1.0f, 1e-3f);
    // The solver has already slowed the ball to what closes the last gap.
    EXPECT_GT(seenByWall.relativeVelocity.x, 0.0f);
}

// Three balls land in one step; the events follow the order in which the colliders were registered,
// not the order Bullet keeps its pairs in.
TEST_F(PhysicsTest, EventsOfOneStepComeInRegistrationOrder) {
    GameObject& floor = Box("floor", {0, 0, 0}, {10, 1, 10});
    Probe(floor);
    for (const char* name : {"c", "a", "b"}) {
        const float x = name[0] == 'a' ? -3.0f : name[0] == 'b' ? 3.0f : 0.0f;
        Probe(Ball(name, {x, 1.1f, 0}));
    }
    // Free fall covers 0.1 units after 7 steps: 9.81 * 0.02^2 * 7 * 8 / 2 = 0.11.
    Steps(7);
    EXPECT_THAT(world.events, ElementsAre("floor<-c@7", "c<-floor@7", "floor<-a@7", "a<-floor@7",
                                          "floor<-b@7", "b<-floor@7"));
}

TEST_F(PhysicsTest, RestingContactBeginsOnce) {
    Probe(Box("floor", {0, 0, 0}, {10, 1, 10}));
    Ball("ball", {0, 1, 0});
    Steps(150);
    EXPECT_THAT(world.events, ElementsAre("floor<-ball@1"));
}

TEST_F(PhysicsTest, HandlerMayDestroyBothBodies) {
    GameObject& wall = Box("wall", {2, 0, 0});
    GameObject& ball = Ball("ball", {0, 0, 0}, {4.5f, 0, 0}, false);
    Probe(wall).onCollision = [&](const Collision& c) {
        world.scene().Destroy(*c.gameObject);
        world.scene().Destroy(wall);
    };
    Probe(ball);
    Ref<GameObject> wallRef(wall), ballRef(ball);

    Steps(12);
    // Destruction waits for the end of the frame, so the ball is still told.
    EXPECT_THAT(world.events, ElementsAre("wall<-ball@12", "ball<-wall@12"));
    EXPECT_EQ(wallRef, nullptr);
    EXPECT_EQ(ballRef, nullptr);
    Steps(20);
    EXPECT_EQ(world.events.size(), 2u);
    EXPECT_FALSE(physics.Raycast({{-5, 0, 0}, {1, 0, 0}}).has_value());
}

TEST_F(PhysicsTest, DisabledColliderLeavesTheWorldAtOnce) {
    GameObject& gate = Box("gate", {2, 0, 0});
    GameObject& ball = Ball("ball", {0, 0, 0}, {4.5f, 0, 0}, false);
    Probe(gate).onCollision = [&](const Collision&) { gate.GetComponent<BoxCollider>()->SetEnabled(false); };
    Probe(ball);
    Steps(12);
    EXPECT_THAT(world.events, ElementsAre("gate<-ball@12", "ball<-gate@12"));
    EXPECT_FALSE(physics.Raycast({{2, 5, 0}, {0, -1, 0}}).has_value());
    // The ball, stopped at the face x = 1.5, goes on into where the gate was.
    Steps(30);
    EXPECT_EQ(world.events.size(), 2u);
    EXPECT_GT(ball.transform().position().x, 1.2f);
}

// A body built of a child's collider lands: the floor is told the child collider and the body.
TEST_F(PhysicsTest, ContactWithACompoundBodyNamesTheColliderAndTheBody) {
    GameObject& floor = Box("floor", {0, 0, 0}, {10, 1, 10});
    ContactProbe& floorProbe = Probe(floor);
    GameObject& crate = world.scene().CreateObject("crate");
    crate.transform().SetPosition({0, 2, 0});
    GameObject& foot = world.scene().CreateObject("foot", &crate.transform());
    foot.transform().SetLocalPosition({1, -0.5f, 0});
    auto& footBox = foot.AddComponent<BoxCollider>();
    footBox.size = {0.5f, 0.5f, 0.5f};
    auto& body = crate.AddComponent<Rigidbody>();
    ContactProbe& crateProbe = Probe(crate);

    // The foot's underside starts 0.75 above the floor: 9.81 * 0.02^2 * n (n + 1) / 2 passes that at n = 20.
    Steps(20);
    EXPECT_THAT(world.events, ElementsAre("floor<-crate@20", "crate<-floor@20"));
    const Collision& seenByFloor = floorProbe.collisions.at(0);
    EXPECT_EQ(seenByFloor.collider, &footBox);
    EXPECT_EQ(seenByFloor.rigidbody, &body);
    EXPECT_EQ(seenByFloor.transform, &crate.transform());
    const Collision& seenByCrate = crateProbe.collisions.at(0);
    ASSERT_FALSE(seenByCrate.contacts.empty());
    for (const ContactPoint& p : seenByCrate.contacts) {
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);
        EXPECT_NEAR(p.point.y, 0.5f, 0.05f);
        EXPECT_NEAR(p.point.x, 1.0f, 0.3f);
    }
}

// The trigger's near face is 2.2 units ahead of the ball's surface at 4 units/s: entry during step 28.
TEST_F(PhysicsTest, TriggerEntersOncePerPassAndLetsTheBodyThrough) {
    GameObject& gate = Box("gate", {3.2f, 0, 0}, {1, 2, 2}, true);
    GameObject& ball = Ball("ball", {0, 0, 0}, {4, 0, 0}, false);
    Probe(gate);
    Probe(ball);

    Steps(27);
    EXPECT_TRUE(world.events.empty());
    Steps(33);
    EXPECT_THAT(world.events, ElementsAre("gate<=ball@28", "ball<=gate@28"));
    auto* body = ball.GetComponent<Rigidbody>();
    EXPECT_NEAR(body->velocity().x, 4.0f, 1e-4f);
    EXPECT_GT(ball.transform().position().x, 4.5f);

    body->SetVelocity({-4, 0, 0});
    Steps(60);
    EXPECT_EQ(world.events.size(), 4u);
}

}  // namespace
}  // namespace engine::test
