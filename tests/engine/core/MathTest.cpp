#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Math.h"
#include "tests/support/ExpectNear.h"

namespace engine {
namespace {

using test::ExpectNear;

TEST(Math, NormalizedIsZeroForTinyAndNanVectors) {
    ExpectNear(Vec3{3, 0, 4}.Normalized(), {0.6f, 0, 0.8f});
    EXPECT_EQ((Vec3{1e-6f, 0, 0}.Normalized()), Vec3{});
    EXPECT_EQ((Vec3{std::numeric_limits<float>::quiet_NaN(), 1, 0}.Normalized()), Vec3{});
}

struct TurnCase { Vec3 euler; Vec3 in; Vec3 out; };

TEST(Math, EulerTurnsAboutZThenXThenY) {
    const TurnCase kCases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // yaw: forward turns to the right
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // pitch: forward tips down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // roll: right turns up
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},  // x before y: already pointing down, yaw does nothing
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},   // z before y: already pointing up, yaw does nothing
    };
    for (const TurnCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(Quat::Euler(c.euler) * c.in, c.out);
    }
}

TEST(Math, EulerAnglesRoundTripInto0To360) {
    const Vec3 kAngles[] = {{10, 20, 30}, {-30, 200, 45}, {80, -170, 359}, {0, 0, 0}, {45, 0, 0}};
    for (Vec3 a : kAngles) {
        SCOPED_TRACE(testing::Message() << a.x << "," << a.y << "," << a.z);
        const Vec3 back = Quat::Euler(a).EulerAngles();
        for (float v : {back.x, back.y, back.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
        // Same rotation, whatever the representation.
        for (Vec3 probe : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}})
            ExpectNear(Quat::Euler(back) * probe, Quat::Euler(a) * probe);
    }
    ExpectNear(Quat::Euler({-30, 200, 45}).EulerAngles(), {330, 200, 45}, 1e-3f);
}

TEST(Math, EulerAnglesAtGimbalLockKeepTheRotation) {
    const Quat q = Quat::Euler({90, 30, 20});
    for (Vec3 probe : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}})
        ExpectNear(Quat::Euler(q.EulerAngles()) * probe, q * probe, 1e-3f);
}

TEST(Math, QuaternionProductAppliesRightOperandFirst) {
    const Quat yaw = Quat::AngleAxis(90, {0, 1, 0}), roll = Quat::AngleAxis(90, {0, 0, 1});
    ExpectNear((yaw * roll) * Vec3{1, 0, 0}, yaw * (roll * Vec3{1, 0, 0}));
    ExpectNear((yaw * yaw.Inverse()) * Vec3{1, 2, 3}, {1, 2, 3});
}

TEST(Math, LookRotationAndSlerp) {
    ExpectNear(Quat::LookRotation({1, 0, 0}) * Vec3{0, 0, 1}, {1, 0, 0});
    ExpectNear(Quat::LookRotation({0, 0, -5}) * Vec3{0, 1, 0}, {0, 1, 0});
    ExpectNear(Quat::LookRotation({0, 1, 0}) * Vec3{0, 0, 1}, {0, 1, 0});  // up parallel to forward
    const Quat half = Quat::Slerp(Quat::Identity(), Quat::AngleAxis(90, {0, 1, 0}), 0.5f);
    ExpectNear(half * Vec3{0, 0, 1}, {0.70710678f, 0, 0.70710678f});
}

TEST(Math, TrsInverseAndPointMapping) {
    const Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler({0, 90, 0}), {2, 2, 2});
    ExpectNear(m.MultiplyPoint({0, 0, 1}), {3, 2, 3});
    ExpectNear(m.MultiplyVector({0, 0, 1}), {2, 0, 0});
    const Mat4 id = m * m.Inverse();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(id.m[i], Mat4::Identity().m[i], 1e-5f) << i;
    ExpectNear(m.Inverse().MultiplyPoint({3, 2, 3}), {0, 0, 1});
}

TEST(Math, CameraMatrices) {
    // A camera at (0, 5, -10) looking at the origin: the target lies straight ahead on view -z,
    // and world +x stays on the right of the screen.
    const Mat4 view = Mat4::LookAt({0, 5, -10}, {0, 0, 0}, {0, 1, 0});
    ExpectNear(view.MultiplyPoint({0, 0, 0}), {0, 0, -Vec3{0, 5, -10}.Length()});
    EXPECT_GT(view.MultiplyPoint({1, 0, 0}).x, 0.0f);
    const Mat4 proj = Mat4::Perspective(60, 1.5f, 1, 100);
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, -1}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, -100}).z, 1.0f, 1e-4f);
    // A point on the top edge of the view at distance 1: tan(30 degrees) up.
    EXPECT_NEAR(proj.MultiplyPoint({0, 0.57735027f, -1}).y, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
