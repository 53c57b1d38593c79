/*
 * Checks that a Camera's world-to-screen mapping, its inverse, its rays and its matrices all
 * describe one projection. Hand-worked points fix the mapping itself, and the later tests compare
 * the other routes with it, so a mistake in the mapping shows up in the first test. The last test
 * covers how the main camera is chosen by tag, activity and order of creation.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "tests/support/ExpectNear.h"

namespace engine {
namespace {

using test::ExpectNear;

constexpr float kTolerance = 1e-3f;

class CameraTest : public ::testing::Test {
protected:
    // The viewport is x, y, width and height in pixels, and the angles are in degrees. The tag
    // defaults to the main camera's, so a test that wants an ordinary camera has to pass another
    // one.
    Camera& Make(Vec3 position, Vec3 euler, float fov, PixelRect viewport, const char* tag = Camera::kMainCameraTag) {
        GameObject& g = world.scene().CreateObject("camera");
        g.SetTag(tag);
        g.transform().SetPosition(position);
        g.transform().SetEulerAngles(euler);
        auto& camera = g.AddComponent<Camera>();
        camera.fieldOfView = fov;
        camera.viewport = viewport;
        return camera;
    }
    World world;
};

// fov 90: at depth z the view spans z up and down, and 2z left and right on a 2:1 screen.
TEST_F(CameraTest, WorldToScreenHandValues) {
    struct Case { Vec3 world, screen; };
    // For {1, 2, 10} the view spans 10 up and 20 right of the centre: x = 100 + 1/20 * 100 = 105,
    // y = 50 + 2/10 * 50 = 60. The screen z is the depth in world units.
    const Case straight[] = {{{0, 0, 5}, {100, 50, 5}}, {{1, 2, 10}, {105, 60, 10}}, {{-5, 5, 5}, {50, 100, 5}}};
    Camera& ahead = Make({0, 0, 0}, {0, 0, 0}, 90, {0, 0, 200, 100});
    for (const Case& c : straight) {
        SCOPED_TRACE(c.world.x);
        ExpectNear(ahead.WorldToScreenPoint(c.world), c.screen, kTolerance);
    }
    // Looking straight down from y = 10: world +x is screen right, world +z is screen up.
    const Case down[] = {{{0, 0, 0}, {60, 70, 10}}, {{5, 0, 0}, {85, 70, 10}}, {{0, 0, 5}, {60, 95, 10}}};
    // The viewport's offset counts: its centre is (10 + 50, 20 + 50) = (60, 70), and 5 units at
    // depth 10 are 25 pixels.
    Camera& above = Make({0, 10, 0}, {90, 0, 0}, 90, {10, 20, 100, 100});
    for (const Case& c : down) {
        SCOPED_TRACE(c.world.x + 10 * c.world.z);
        ExpectNear(above.WorldToScreenPoint(c.world), c.screen, kTolerance);
    }
    // A point behind the camera keeps a negative z, which is how a caller can tell it from one in
    // front.
    EXPECT_LT(ahead.WorldToScreenPoint({0, 0, -3}).z, 0.0f);
}

TEST_F(CameraTest, RayThroughTheCentreIsTheForwardAxisFromTheNearPlane) {
    Camera& camera = Make({0, 10, 0}, {90, 0, 0}, 60, {0, 0, 480, 853});
    const Ray ray = camera.ScreenPointToRay({240, 426.5f});
    ExpectNear(ray.origin, {0, 10 - camera.nearClipPlane, 0}, kTolerance);
    ExpectNear(ray.direction, {0, -1, 0}, kTolerance);
}

// The board camera: above the near side, tilted down, portrait screen.
TEST_F(CameraTest, ScreenAndWorldRoundTrip) {
    Camera& camera = Make({3, 12, -6}, {55, 0, 0}, 60, {0, 0, 480, 853});
    const Vec3 points[] = {{0, 0, 0}, {6, 0, 6}, {3, 1, 3}, {-0.5f, 0.5f, 6.5f}, {7, -0.6f, 3}};
    for (Vec3 p : points) {
        SCOPED_TRACE(p.x * 100 + p.z);
        const Vec3 screen = camera.WorldToScreenPoint(p);
        ASSERT_GT(screen.z, 0.0f);
        ExpectNear(camera.ScreenToWorldPoint(screen), p, kTolerance);
        const Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
        // The ray starts on the near plane, not at the camera, so the distance is taken from its
        // origin. This reaches p only if the direction has unit length.
        ExpectNear(ray.GetPoint(Vec3::Distance(ray.origin, p)), p, kTolerance);
    }
}

TEST_F(CameraTest, MatricesAgreeWithTheScreenMapping) {
    Camera& camera = Make({3, 12, -6}, {55, 10, 0}, 60, {0, 0, 480, 853});
    const Mat4 clip = camera.projectionMatrix() * camera.worldToCameraMatrix();
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{6, 0, 6}, Vec3{2, 1, 4}}) {
        SCOPED_TRACE(p.x);
        const Vec3 ndc = clip.MultiplyPoint(p);
        const Vec3 screen = camera.WorldToScreenPoint(p);
        // Maps -1..1 onto the pixels: -1 gives 0, 0 gives 240 and 1 gives 480. Rounding errors
        // grow by the same factor, hence the wider tolerance.
        EXPECT_NEAR((ndc.x + 1) * 0.5f * 480, screen.x, 1e-2f);
        EXPECT_NEAR((ndc.y + 1) * 0.5f * 853, screen.y, 1e-2f);
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
}

TEST_F(CameraTest, MainIsTheFirstActiveTaggedCamera) {
    EXPECT_EQ(Camera::main(world.scene()), nullptr);
    // Created first but without the main tag, so creation order alone would choose the wrong
    // camera.
    Make({0, 0, 0}, {}, 60, {}, "Untagged");
    Camera& hidden = Make({0, 0, 0}, {}, 60, {});
    Camera& shown = Make({0, 0, 0}, {}, 60, {});
    EXPECT_EQ(Camera::main(world.scene()), &hidden);
    hidden.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(world.scene()), &shown);
}

}  // namespace
}  // namespace engine
