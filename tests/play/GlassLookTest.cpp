// What a player sees of a glass: a cup rounded from a coarse cage, and liquid that rises from its floor.
#include <algorithm>
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/ui/GUIManager.h"
#include "tests/play/support/PlayHarness.h"

namespace {

using engine::GameObject;
using game::Direction;
using play::PlayHarness;

// Starts inverted, with bottom far above top, so the first vertex measured sets both ends. A mesh
// without vertices would leave it that way.
struct Span {
    float bottom = 1e9f, top = -1e9f;
};

/// The world heights between which an object's renderer draws.
Span HeightOf(const GameObject& object) {
    Span span;
    // Vertices are stored in the mesh's own space. Measuring them in world space counts the scale
    // and position of the object and its parents, so two objects can be compared directly.
    const engine::Mat4 toWorld = object.transform().localToWorld();
    for (engine::Vec3 v : object.GetComponent<engine::MeshRenderer>()->mesh()->vertices) {
        const float y = toWorld.MultiplyPoint(v).y;
        span.bottom = std::min(span.bottom, y);
        span.top = std::max(span.top, y);
    }
    return span;
}

TEST(GlassLook, EveryGlassShowsOneCupRoundedFromTheCage) {
    PlayHarness game;
    ASSERT_TRUE(game.WaitForUI(game::UIState::MainMenu));
    const auto* first = game.Named("Glass1").at(0)->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(first->mesh(), nullptr);
    EXPECT_EQ(first->mesh()->name, "GlassCage/s2");
    for (const char* name : {"Glass2", "Glass3"}) {
        SCOPED_TRACE(name);
        // Compares pointers, not contents: the glasses must share one mesh object, and an equal
        // copy would fail.
        EXPECT_EQ(game.Named(name).at(0)->GetComponent<engine::MeshRenderer>()->mesh(), first->mesh());
    }
    // The rim stays below the board's top, so a ball rolling off the edge drops in.
    EXPECT_LT(HeightOf(*game.Named("Glass1").at(0)).top, 0.5f);
}

TEST(GlassLook, TheLiquidRisesFromTheCupFloorAndStaysBelowTheRim) {
    PlayHarness game;
    ASSERT_TRUE(game.WaitForUI(game::UIState::MainMenu));
    GameObject* ball = game.BallAt({1, 1});
    ASSERT_NE(ball, nullptr);
    // Looks the renderer up on each call, so the same lambda reads the alpha both before the swipe
    // and after the ball has landed.
    auto alphaOfLiquid = [&] {
        const auto* renderer = game.Named("Glass1").at(0)->transform().Find("Liquid")->gameObject().GetComponent<engine::MeshRenderer>();
        return renderer->renderMaterial()->color().a;
    };
    EXPECT_EQ(alphaOfLiquid(), 0.0f) << "an empty glass shows no liquid";
    game.Swipe({1, 1}, Direction::Left);
    // Stops as soon as the ball is renamed, within 3 seconds, so the first measurement catches the
    // liquid while it is still thin. By then the ball is a child of its glass, which is how the
    // glass is found.
    ASSERT_TRUE(game.RunUntil([&] { return ball->name() == "inGlass"; }, 3));
    GameObject& glass = ball->transform().parent()->gameObject();
    const GameObject& liquid = glass.transform().Find("Liquid")->gameObject();
    EXPECT_EQ(liquid.GetComponent<engine::MeshRenderer>()->mesh()->name, "LiquidCage/s2");
    EXPECT_EQ(alphaOfLiquid(), 1.0f);
    const Span cup = HeightOf(glass), start = HeightOf(liquid);
    EXPECT_GT(start.bottom, cup.bottom) << "the liquid starts inside the cup";
    EXPECT_LT(start.top - start.bottom, 0.1f) << "a thin layer at first";

    game.RunSeconds(1.5);
    const Span half = HeightOf(liquid);
    EXPECT_NEAR(half.bottom, start.bottom, 0.01f) << "the floor of the liquid stays on the cup's floor";
    EXPECT_GT(half.top, start.top + 0.3f);

    game.RunSeconds(2);
    const Span full = HeightOf(liquid);
    EXPECT_NEAR(full.bottom, start.bottom, 0.01f);
    // With the earlier check this demands growth in both intervals: more than 0.3 in the first and
    // 0.2 in the second, so over 0.5 in all.
    EXPECT_GT(full.top, half.top + 0.2f);
    EXPECT_LT(full.top, cup.top) << "a full glass does not spill over its rim";
}

}  // namespace
