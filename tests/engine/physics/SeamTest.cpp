#include <cmath>
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

// Unit floor blocks centred at y = 0 and balls of radius 0.5 centred at y = 1, as on the board. A ball
// is driven the way the game drives one: its velocity set before every step, the vertical part zeroed
// while it is supported (or kept, to let it fall), spinning about the axis across its path.
class SeamTest : public PhysicsTest {
protected:
    static constexpr int kSide = 7;

    void Blocks(int columns, int rows) {
        for (int i = 0; i < columns; ++i)
            for (int j = 0; j < rows; ++j) Probe(Box(fmt::format("block{}{}", i, j), {float(i), 0, float(j)}));
    }

    GameObject& DrivenBall(Vec3 start, Vec3 direction, float speed, float spin, bool zeroVertical) {
        GameObject& ball = Ball("ball", start);
        auto* body = ball.GetComponent<Rigidbody>();
        const Vec3 axis = Vec3::Cross({0, 1, 0}, direction);  // rolling along d turns about up x d
        counter.onFixedUpdate = [=] {
            const Vec3 v = direction * speed;
            body->SetVelocity({v.x, zeroVertical ? 0.0f : body->velocity().y, v.z});
            body->SetAngularVelocity(axis * spin);
        };
        return ball;
    }

    struct Worst {
        float height = 0, verticalSpeed = 0;
    };
    /// Drives a ball across the blocks and records its worst deviation from resting height and speed.
    Worst Cross(Vec3 start, Vec3 direction, float speed, float spin) {
        GameObject& ball = DrivenBall(start, direction, speed, spin, true);
        auto* body = ball.GetComponent<Rigidbody>();
        Worst worst;
        while (Vec3::Dot(ball.transform().position() - start, direction) < kSide - 1) {
            Steps(1);
            worst.height = std::max(worst.height, std::abs(ball.transform().position().y - 1));
            worst.verticalSpeed = std::max(worst.verticalSpeed, std::abs(body->velocity().y));
        }
        counter.onFixedUpdate = nullptr;
        world.scene().Destroy(ball);
        Steps(1);
        return worst;
    }
};

struct Drive {
    float speed, spin;
};
// Rolling without slip (spin = 2 v for radius 0.5) and the game's fixed 30 rad/s.
constexpr Drive kDrives[] = {{1, 2}, {3, 6}, {7, 14}, {7, 30}, {12, 24}, {12, 30}};

TEST_F(SeamTest, BallCrossesARowOfSevenBlocksWithoutVerticalKicks) {
    Blocks(kSide, 1);
    for (Drive d : kDrives) {
        SCOPED_TRACE(fmt::format("v={} w={}", d.speed, d.spin));
        const Worst worst = Cross({0, 1, 0}, {1, 0, 0}, d.speed, d.spin);
        EXPECT_LT(worst.height, 0.01f);
        EXPECT_LT(worst.verticalSpeed, 0.05f);
    }
}

TEST_F(SeamTest, BallCrossesAWholeBoardAlongEitherAxis) {
    Blocks(kSide, kSide);
    struct Path { Vec3 start, direction; };
    for (Path p : {Path{{0, 1, 3}, {1, 0, 0}}, Path{{3, 1, 0}, {0, 0, 1}}, Path{{6, 1, 5}, {-1, 0, 0}},
                   Path{{2, 1, 6}, {0, 0, -1}}}) {
        SCOPED_TRACE(fmt::format("from ({}, {}) along ({}, {})", p.start.x, p.start.z, p.direction.x, p.direction.z));
        const Worst worst = Cross(p.start, p.direction, 7, 30);
        EXPECT_LT(worst.height, 0.01f);
        EXPECT_LT(worst.verticalSpeed, 0.05f);
    }
}

TEST_F(SeamTest, EveryBlockIsTouchedOnceInTurn) {
    Blocks(kSide, 1);
    DrivenBall({0, 1, 0}, {1, 0, 0}, 7, 30, true);
    Steps(45);
    std::vector<std::string> blocks;
    for (const std::string& e : world.events)
        if (e.rfind("block", 0) == 0) blocks.push_back(e.substr(0, e.find('<')));
    EXPECT_EQ(blocks, (std::vector<std::string>{"block00", "block10", "block20", "block30", "block40", "block50",
                                                "block60"}));
}

TEST_F(SeamTest, BallRollingOffTheEndFalls) {
    Blocks(kSide, 1);
    GameObject& ball = DrivenBall({5, 1, 0}, {1, 0, 0}, 3, 6, false);
    Steps(25);  // to x = 6.5, the rim of the last block
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.01f);
    Steps(25);
    EXPECT_LT(ball.transform().position().y, 0.0f);
    EXPECT_LT(ball.GetComponent<Rigidbody>()->velocity().y, -3.0f);
}

}  // namespace
}  // namespace engine::test
