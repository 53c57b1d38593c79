#include "game/pieces/BoardFraming.h"

#include <algorithm>
#include <array>
#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"
#include "game/core/GamePlayManager.h"
#include "game/core/GameSettings.h"
#include "game/pieces/Cup.h"

namespace game {
namespace {

using engine::Vec3;

using Box = BoardFraming::Box;

// The board: its top with the low props on it; the balls at their middle, where a ball is widest (at
// its cell's centre, so these reach the edges only across the lanes); the balls' tops and the taller
// props, which stand inside the edge cells.
constexpr Box kBoard{Vec3{-0.5f, -0.5f, -0.5f}, Vec3{6.5f, 0.5f, 6.5f}};
constexpr Box kAcross{Vec3{-0.5f, 0.5f, 0}, Vec3{6.5f, 1.0f, 6}};
constexpr Box kAlong{Vec3{0, 0.5f, -0.5f}, Vec3{6, 1.0f, 6.5f}};
constexpr Box kTops{Vec3{-0.35f, 1.0f, -0.35f}, Vec3{6.35f, 1.5f, 6.35f}};
// A glass beyond an edge, from its foot to its rim (lower than the board's top), a little wider than
// the cup is drawn.
constexpr float kGlassFoot = -1.0f, kGlassRim = 0.45f, kGlassRadius = 0.42f;
// Glasses on every side: the frame before a board is known.
const std::vector<Box> kAnyBoard{
    kBoard,
    kAcross,
    kAlong,
    kTops,
    {Vec3{-1 - kGlassRadius, kGlassFoot, -0.5f}, Vec3{7 + kGlassRadius, kGlassRim, 6.5f}},
    {Vec3{-0.5f, kGlassFoot, -1 - kGlassRadius}, Vec3{6.5f, kGlassRim, 7 + kGlassRadius}},
};
constexpr Vec3 kBoardCentre{3, 0, 3};
// Halvings of each search: a millionth of its range, far below a pixel.
constexpr int kSteps = 24;
constexpr float kPunchSeconds = 0.18f;
constexpr float kPunchDistance = 0.35f;

struct Extent {
    float left, right, bottom, top;  // in tangents of the view, x over depth and y over depth
};

Extent Project(const std::vector<Box>& boxes, Vec3 eye, engine::Quat rotation) {
    const Vec3 right = rotation * Vec3{1, 0, 0}, up = rotation * Vec3{0, 1, 0}, forward = rotation * Vec3{0, 0, 1};
    Extent e{1e9f, -1e9f, 1e9f, -1e9f};
    for (const auto& box : boxes)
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
    const Vec3 right = rotation * Vec3{1, 0, 0}, up = rotation * Vec3{0, 1, 0}, forward = rotation * Vec3{0, 0, 1};
    const float tanV = std::tan(fieldOfView * 0.5f * 3.14159265f / 180.0f), tanH = tanV * aspect;
    // The free band in the view's tangents: the screen runs from -tan to +tan on each axis.
    const float width = 2 * tanH * (1 - 2 * sideMargin);
    const float bandBottom = -tanV + 2 * tanV * bottomBand, bandTop = tanV - 2 * tanV * topBand;
    struct Aim {
        float side = 0, lift = 0;
    };
    auto eyeAt = [&](float distance, Aim aim) {
        return kBoardCentre - forward * distance + right * aim.side + up * aim.lift;
    };
    // With the distance fixed, move the eye until what is framed sits in the band's middle: across
    // (a board with glasses on one side only sits off the screen's middle) and up.
    auto centred = [&](float distance) {
        Aim aim;
        for (int round = 0; round < 2; ++round) {
            float low = -distance, high = distance;
            for (int step = 0; step < kSteps; ++step) {
                aim.lift = 0.5f * (low + high);
                const Extent e = Project(shown, eyeAt(distance, aim), rotation);
                // Raising the eye moves the board down the view.
                (0.5f * (e.bottom + e.top) < 0.5f * (bandBottom + bandTop) ? high : low) = aim.lift;
            }
            aim.lift = 0.5f * (low + high);
            low = -distance, high = distance;
            for (int step = 0; step < kSteps; ++step) {
                aim.side = 0.5f * (low + high);
                const Extent e = Project(shown, eyeAt(distance, aim), rotation);
                // Moving the eye right moves the board left in the view.
                (0.5f * (e.left + e.right) < 0 ? high : low) = aim.side;
            }
            aim.side = 0.5f * (low + high);
        }
        return aim;
    };
    float near = 2, far = 200;
    for (int step = 0; step < kSteps; ++step) {
        const float distance = 0.5f * (near + far);
        const Extent e = Project(shown, eyeAt(distance, centred(distance)), rotation);
        const bool fits = e.right - e.left <= width && e.top - e.bottom <= bandTop - bandBottom;
        (fits ? far : near) = distance;
    }
    return eyeAt(far, centred(far));
}

bool BoardFraming::Gather() {
    engine::GameObject* board = gameplayManager ? gameplayManager->world.Get() : nullptr;
    if (shown.empty()) shown = kAnyBoard;
    if (!board || board == framedBoard.Get()) return false;
    framedBoard = engine::Ref(*board);
    shown = {kBoard, kAcross, kAlong, kTops};
    // A round cup as two crossed boxes: a box round all of it would stand out at its corners.
    constexpr float kNarrow = 0.42f * kGlassRadius;
    for (const Cup* cup : board->GetComponentsInChildren<Cup>()) {
        const Vec3 at = cup->transform().position();
        shown.push_back({Vec3{at.x - kGlassRadius, kGlassFoot, at.z - kNarrow}, Vec3{at.x + kGlassRadius, kGlassRim, at.z + kNarrow}});
        shown.push_back({Vec3{at.x - kNarrow, kGlassFoot, at.z - kGlassRadius}, Vec3{at.x + kNarrow, kGlassRim, at.z + kGlassRadius}});
    }
    return true;
}

void BoardFraming::Start() {
    LoadManagers();
    Place();
}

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
    if (Gather() || aspect != framedAspect) {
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
