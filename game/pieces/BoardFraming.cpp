#include "game/pieces/BoardFraming.h"

#include <algorithm>
#include <array>
#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"
#include "game/core/GameSettings.h"

namespace game {
namespace {

using engine::Vec3;

// The board with the balls and props on it, and the glasses beyond its edges (lower than the board's
// top): one box for the glasses at the sides, one for those near and far; nothing stands beyond a corner.
constexpr std::array<std::array<Vec3, 2>, 3> kBoxes{{
    {Vec3{-0.5f, -0.5f, -0.5f}, Vec3{6.5f, 1.5f, 6.5f}},
    {Vec3{-1.5f, -1.0f, -0.5f}, Vec3{7.5f, 0.45f, 6.5f}},
    {Vec3{-0.5f, -1.0f, -1.5f}, Vec3{6.5f, 0.45f, 7.5f}},
}};
constexpr Vec3 kBoardCentre{3, 0, 3};
constexpr float kPunchSeconds = 0.18f;
constexpr float kPunchDistance = 0.35f;

struct Extent {
    float left, right, bottom, top;  // in tangents of the view, x over depth and y over depth
};

Extent Project(Vec3 eye, engine::Quat rotation) {
    const Vec3 right = rotation * Vec3{1, 0, 0}, up = rotation * Vec3{0, 1, 0}, forward = rotation * Vec3{0, 0, 1};
    Extent e{1e9f, -1e9f, 1e9f, -1e9f};
    for (const auto& box : kBoxes)
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 p{corner & 1 ? box[1].x : box[0].x, corner & 2 ? box[1].y : box[0].y, corner & 4 ? box[1].z : box[0].z};
            const Vec3 d = p - eye;
            const float depth = std::max(Vec3::Dot(d, forward), 1e-3f);
            const float x = Vec3::Dot(d, right) / depth, y = Vec3::Dot(d, up) / depth;
            e = {std::min(e.left, x), std::max(e.right, x), std::min(e.bottom, y), std::max(e.top, y)};
        }
    return e;
}

}  // namespace

Vec3 BoardFraming::FramedPosition(float aspect, float fieldOfView) const {
    const engine::Quat rotation = Rotation();
    const Vec3 up = rotation * Vec3{0, 1, 0}, forward = rotation * Vec3{0, 0, 1};
    const float tanV = std::tan(fieldOfView * 0.5f * 3.14159265f / 180.0f), tanH = tanV * aspect;
    // The free band in the view's tangents: the screen runs from -tan to +tan on each axis.
    const float width = 2 * tanH * (1 - 2 * sideMargin);
    const float bandBottom = -tanV + 2 * tanV * bottomBand, bandTop = tanV - 2 * tanV * topBand;
    auto eyeAt = [&](float distance, float lift) { return kBoardCentre - forward * distance + up * lift; };
    // With the distance fixed, lift the eye until the board's middle sits in the band's middle.
    auto centred = [&](float distance) {
        float low = -distance, high = distance;
        for (int step = 0; step < 40; ++step) {
            const float lift = 0.5f * (low + high);
            const Extent e = Project(eyeAt(distance, lift), rotation);
            // Raising the eye moves the board down the view.
            if (0.5f * (e.bottom + e.top) < 0.5f * (bandBottom + bandTop)) high = lift;
            else low = lift;
        }
        return 0.5f * (low + high);
    };
    float near = 2, far = 200;
    for (int step = 0; step < 40; ++step) {
        const float distance = 0.5f * (near + far);
        const Extent e = Project(eyeAt(distance, centred(distance)), rotation);
        const bool fits = e.right - e.left <= width && e.top - e.bottom <= bandTop - bandBottom;
        (fits ? far : near) = distance;
    }
    return eyeAt(far, centred(far));
}

void BoardFraming::Start() { Place(); }

void BoardFraming::Update() {
    if (punchLeft > 0) punchLeft = std::max(0.0f, punchLeft - world().time().deltaTime());
    Place();
}

void BoardFraming::Punch() {
    if (!GameSettings::ReducedMotion(world())) punchLeft = kPunchSeconds;
}

void BoardFraming::Place() {
    auto* camera = gameObject().GetComponent<engine::Camera>();
    if (!camera) return;
    const auto& screen = engine::Screen::In(world());
    // Input reads screen points through the camera, so it sees the picture the renderer draws.
    camera->viewport = {0, 0, static_cast<float>(screen.width()), static_cast<float>(screen.height())};
    const float aspect = camera->aspect();
    if (aspect != framedAspect) {
        framed = FramedPosition(aspect, camera->fieldOfView);
        framedAspect = aspect;
    }
    // A quick push in and an eased return.
    const float t = punchLeft / kPunchSeconds;
    const Vec3 forward = Rotation() * Vec3{0, 0, 1};
    transform().SetPosition(framed + forward * (kPunchDistance * t * t));
    transform().SetRotation(Rotation());
}

}  // namespace game
