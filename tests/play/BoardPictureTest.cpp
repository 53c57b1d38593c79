// What a player sees of each shipped level at its start, on a desktop window's aspect and on phones held
// upright and sideways: the camera frames the board whole, nothing stands between it and a ball, and
// neighbouring glasses stand apart; and a pour, whose bottle stays above its glass. The pictures are drawn
// offscreen and saved under the build folder (pictures/) to be looked at.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/platform/OffscreenContext.h"
#include "engine/platform/PlatformError.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Screen.h"
#include "game/core/LevelManager.h"
#include "game/pieces/Cup.h"
#include "tests/play/support/PlayHarness.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using play::PlayHarness;

struct ScreenCase {
    const char* name;
    Vec2 device;  // pixels
};
constexpr ScreenCase kScreens[] = {
    {"desktop", {1080, 1920}},  // the window's 480 x 853
    {"phone", {1170, 2532}},    // 390 x 844 at three device pixels a point
    {"tall", {1080, 2640}},
    {"landscape", {2532, 1170}},
};
constexpr int kLevels = 10;
constexpr float kGlassGap = 0.05f;  // between neighbouring glasses, of the distance between their centres

struct Box {
    Vec3 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec3 max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    void Add(Vec3 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    /// Whether the segment from `a` to `b` passes through the box (slab test).
    bool Crosses(Vec3 a, Vec3 b) const {
        float enter = 0, leave = 1;
        const float from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z};
        const float lo[3] = {min.x, min.y, min.z}, hi[3] = {max.x, max.y, max.z};
        for (int k = 0; k < 3; ++k) {
            const float d = to[k] - from[k];
            if (std::abs(d) < 1e-6f) {
                if (from[k] < lo[k] || from[k] > hi[k]) return false;
                continue;
            }
            float t0 = (lo[k] - from[k]) / d, t1 = (hi[k] - from[k]) / d;
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
            if (enter > leave) return false;
        }
        return true;
    }
};

/// The world box of what an object's renderer draws.
Box Drawn(const GameObject& object) {
    Box box;
    const auto* renderer = object.GetComponent<engine::MeshRenderer>();
    const engine::Mat4 toWorld = object.transform().localToWorld();
    for (Vec3 v : renderer->mesh()->vertices) box.Add(toWorld.MultiplyPoint(v));
    return box;
}

/// Everything drawn in the scene that is not a floor block, a ball's model or a teaching pointer: walls,
/// props, glasses.
std::vector<std::pair<const GameObject*, Box>> Props(PlayHarness& game) {
    std::vector<std::pair<const GameObject*, Box>> out;
    const auto balls = game.Balls();
    for (GameObject* root : game.world().scene().Roots())
        for (engine::MeshRenderer* r : root->GetComponentsInChildren<engine::MeshRenderer>()) {
            const GameObject& o = r->gameObject();
            if (!r->isActiveAndEnabled() || !r->mesh() || o.tag() == "Platform") continue;
            // The first level's teaching pointers point at a ball on purpose.
            if (o.tag().starts_with("Tut")) continue;
            const engine::Transform* owner = o.transform().parent();
            if (owner && std::find(balls.begin(), balls.end(), &owner->gameObject()) != balls.end()) continue;
            const engine::Material* m = r->renderMaterial();
            if (m && m->color().a * r->tint.a <= 0) continue;
            out.emplace_back(&o, Drawn(o));
        }
    return out;
}

/// The screen rectangle (render pixels) of what a glass draws above mesh height `from`.
struct ScreenBox {
    float left = std::numeric_limits<float>::max(), right = -std::numeric_limits<float>::max();
    float bottom = std::numeric_limits<float>::max(), top = -std::numeric_limits<float>::max();
};
ScreenBox OnScreen(const GameObject& glass, const engine::Camera& camera, float from) {
    const auto* renderer = glass.GetComponent<engine::MeshRenderer>();
    const engine::Mat4 toWorld = glass.transform().localToWorld();
    ScreenBox box;
    for (Vec3 v : renderer->mesh()->vertices) {
        if (v.y <= from) continue;
        const Vec3 s = camera.WorldToScreenPoint(toWorld.MultiplyPoint(v));
        box = {std::min(box.left, s.x), std::max(box.right, s.x), std::min(box.bottom, s.y), std::max(box.top, s.y)};
    }
    return box;
}

/// The gap between two intervals, negative where they overlap.
float Apart(float lowA, float highA, float lowB, float highB) { return std::max(lowB - highA, lowA - highB); }

class BoardPicture : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(BoardPicture, EveryLevelStartsWithTheBoardWholeAndEveryBallInSight) {
    const ScreenCase screen = GetParam();
    std::unique_ptr<engine::OffscreenContext> context;
    try {
        context = engine::OffscreenContext::Create();
    } catch (const engine::PlatformError& e) {
        GTEST_SKIP() << "no offscreen GL here: " << e.what();
    }
    const std::filesystem::path folder = std::filesystem::path(POURBALL_BINARY_DIR) / "pictures";
    std::filesystem::create_directories(folder);
    for (int level = 1; level <= kLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        PlayHarness game({.level = level, .screen = screen.device});
        auto& renderer = game.world().AddSystem(std::make_unique<engine::gl::GlRenderer>(context->info()));
        ASSERT_TRUE(game.WaitForUI(game::UIState::MainMenu));
        game.RunSeconds(0.5);
        const auto& view = engine::Screen::In(game.world());
        const float width = static_cast<float>(view.width()), height = static_cast<float>(view.height());
        engine::Camera& camera = game.camera();

        // The board's top and everything beyond its edges in view, with a margin.
        for (float x : {-0.5f, 6.5f})
            for (float z : {-0.5f, 6.5f}) {
                const Vec3 p = camera.WorldToScreenPoint({x, 0.5f, z});
                EXPECT_GE(p.x, 0.0f);
                EXPECT_LE(p.x, width);
                EXPECT_GE(p.y, 0.0f);
                EXPECT_LE(p.y, height);
            }

        // Each ball's silhouette: nothing drawn, a glass included, stands between the camera and any of it.
        const Vec3 eye = camera.transform().position();
        const auto props = Props(game);
        ASSERT_FALSE(game.Balls().empty());
        for (GameObject* ball : game.Balls()) {
            const Vec3 centre = ball->transform().position();
            const Vec3 toEye = (eye - centre).Normalized();
            const Vec3 side = Vec3::Cross(toEye, {0, 1, 0}).Normalized();
            const Vec3 up = Vec3::Cross(side, toEye).Normalized();
            for (Vec3 offset : {Vec3{}, side * 0.45f, side * -0.45f, up * 0.45f, up * -0.45f}) {
                const Vec3 point = centre + offset + toEye * 0.3f;
                const Vec3 s = camera.WorldToScreenPoint(point);
                EXPECT_TRUE(s.x > 0 && s.x < width && s.y > 0 && s.y < height) << "ball at " << centre.x << ", " << centre.z;
                for (const auto& [prop, box] : props)
                    EXPECT_FALSE(box.Crosses(eye, point))
                        << prop->name() << " hides part of the ball at " << centre.x << ", " << centre.z;
            }
        }

        // Neighbouring glasses read as two: side by side, the whole cups keep a gap on screen; one behind
        // the other, where the far cup's foot shows through the near one, their rims (the opaque lip) do.
        std::vector<const GameObject*> glasses;
        for (GameObject* root : game.world().scene().Roots())
            for (const game::Cup* cup : root->GetComponentsInChildren<game::Cup>()) glasses.push_back(&cup->gameObject());
        for (size_t a = 0; a < glasses.size(); ++a)
            for (size_t b = a + 1; b < glasses.size(); ++b) {
                const Vec3 pa = glasses[a]->transform().position(), pb = glasses[b]->transform().position();
                const float dx = std::abs(pa.x - pb.x), dz = std::abs(pa.z - pb.z);
                if (std::abs(dx + dz - 1) > 0.01f || std::min(dx, dz) > 0.01f) continue;
                const bool sideBySide = dx > dz;
                const float lip = glasses[a]->GetComponent<engine::MeshRenderer>()->renderMaterial()->GetFloat("_LipHeight");
                const float from = sideBySide ? -std::numeric_limits<float>::max() : lip;
                const ScreenBox ra = OnScreen(*glasses[a], camera, from), rb = OnScreen(*glasses[b], camera, from);
                const Vec3 ca = camera.WorldToScreenPoint(pa), cb = camera.WorldToScreenPoint(pb);
                const float gap = sideBySide ? Apart(ra.left, ra.right, rb.left, rb.right) / std::abs(ca.x - cb.x)
                                             : Apart(ra.bottom, ra.top, rb.bottom, rb.top) / std::abs(ca.y - cb.y);
                EXPECT_GE(gap, kGlassGap) << glasses[a]->name() << " and " << glasses[b]->name() << " are "
                                          << gap << " of their distance apart";
            }

        // Every glass whole in view; upright, the board and its glasses span the width, the board itself
        // as far as its glasses leave room.
        ScreenBox all;
        for (const GameObject* glass : glasses) {
            const ScreenBox drawn = OnScreen(*glass, camera, -std::numeric_limits<float>::max());
            EXPECT_TRUE(drawn.left >= 0 && drawn.right <= width && drawn.bottom >= 0 && drawn.top <= height)
                << glass->name() << " is cut by the screen's edge";
            all = {std::min(all.left, drawn.left), std::max(all.right, drawn.right), 0, 0};
        }
        const Vec3 nearLeft = camera.WorldToScreenPoint({-0.5f, 0.5f, -0.5f});
        const Vec3 nearRight = camera.WorldToScreenPoint({6.5f, 0.5f, -0.5f});
        all = {std::min(all.left, nearLeft.x), std::max(all.right, nearRight.x), 0, 0};
        if (std::string(screen.name) != "landscape") {
            EXPECT_GT((all.right - all.left) / width, 0.95f);
        }

        const auto png = renderer.ReadFrame().EncodePng();
        std::ofstream(folder / ("level" + std::to_string(level) + "-" + screen.name + ".png"), std::ios::binary)
            .write(png.data(), static_cast<std::streamsize>(png.size()));
    }
}

TEST_P(BoardPicture, APourComesFromABottleAboveTheGlass) {
    const ScreenCase screen = GetParam();
    std::unique_ptr<engine::OffscreenContext> context;
    try {
        context = engine::OffscreenContext::Create();
    } catch (const engine::PlatformError& e) {
        GTEST_SKIP() << "no offscreen GL here: " << e.what();
    }
    PlayHarness game({.screen = screen.device});
    auto& renderer = game.world().AddSystem(std::make_unique<engine::gl::GlRenderer>(context->info()));
    ASSERT_TRUE(game.WaitForUI(game::UIState::MainMenu));
    GameObject* ball = game.BallAt({1, 1});
    ASSERT_NE(ball, nullptr);
    game.Swipe({1, 1}, game::Direction::Left);
    ASSERT_TRUE(game.RunUntil([&] { return ball->name() == "inGlass"; }, 3));
    game.RunSeconds(1.2);
    const GameObject& glass = ball->transform().parent()->gameObject();
    const Vec3 at = glass.transform().position();
    const auto models = game.Named("Model");
    const auto bottle = std::find_if(models.begin(), models.end(), [](const GameObject* m) {
        return m->transform().parent() && m->transform().parent()->gameObject().name() == "Unscaled";
    });
    ASSERT_NE(bottle, models.end()) << "a bottle pours";
    const Box drawn = Drawn(**bottle);
    EXPECT_GT(drawn.min.y, 0.6f) << "above the board's top and the glass's rim, clear of the balls' cells";
    EXPECT_LT(drawn.min.x, at.x + 0.3f);
    EXPECT_GT(drawn.max.x, at.x - 0.3f);
    EXPECT_LT(drawn.min.z, at.z + 0.3f);
    EXPECT_GT(drawn.max.z, at.z - 0.3f);

    const std::filesystem::path folder = std::filesystem::path(POURBALL_BINARY_DIR) / "pictures";
    std::filesystem::create_directories(folder);
    const auto png = renderer.ReadFrame().EncodePng();
    std::ofstream(folder / (std::string("fill-") + screen.name + ".png"), std::ios::binary)
        .write(png.data(), static_cast<std::streamsize>(png.size()));
}

INSTANTIATE_TEST_SUITE_P(Screens, BoardPicture, ::testing::ValuesIn(kScreens),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
