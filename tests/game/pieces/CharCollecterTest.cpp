// The contact rules on their own, in a headless world: what a ball piece does when its template lacks a part.
#include <stdexcept>
#include <string>
#include <gtest/gtest.h>
#include "engine/core/Collision.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "game/pieces/CharCollecter.h"
#include "game/pieces/CharMovement.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(CharCollecterTest, ABallWithoutItsDriveRaisesWithItsNameAtAWall) {
    engine::test::TestWorld world;
    engine::TweenSystem::In(world);
    engine::GameObject& ball = world.scene().CreateObject("Player");
    auto& collecter = ball.AddComponent<game::CharCollecter>();
    engine::GameObject& wall = world.scene().CreateObject("PathBlock1");
    world.RunFrames(1);
    ASSERT_FALSE(collecter.movement);

    engine::Collision contact;
    contact.gameObject = &wall;
    std::string raised;
    try {
        collecter.OnCollisionEnter(contact);
    } catch (const std::runtime_error& e) {
        raised = e.what();
    }
    EXPECT_EQ(raised, "Player has no CharMovement");
}

}  // namespace
