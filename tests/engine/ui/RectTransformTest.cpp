/*
 * Checks how anchors, pivot, anchored position and size resolve to a rectangle in canvas pixels,
 * with y pointing up and a Rect given by its lower left corner. Rectangles can be read straight
 * after a change, whereas Transform positions are written when a frame runs, so tests that read
 * positions call RunFrames first. Later tests add parents, scale, rotation, direct Transform
 * moves, resolution changes and reparenting.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>
#include "tests/engine/ui/UiTestWorld.h"

namespace engine {
namespace {

using test::ExpectRect;
using test::UiTestWorld;

// The size is added to the span between the anchors. The position moves the pivot away from the
// point that lies at the pivot's fraction between the anchors.
struct LayoutCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;  // in the pixels of a 480 x 800 canvas
};

// In the off-centre case the pivot lands at (260, 400); a quarter of 100 to its left is 235 and
// three quarters of 40 below it is 370. In the last case the anchors span x 120 to 360 and y 80 to
// 240, and the offset lifts the bottom to 90.
constexpr LayoutCase kLayouts[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {190, 350, 100, 100}},
    {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 480, 800}},
    {"stretched with a 20 px margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 440, 760}},
    {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {50, 30}, {10, 750, 50, 30}},
    {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {60, 40}, {415, 5, 60, 40}},
    {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}, {0, 700, 480, 100}},
    {"off-centre pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {20, 0}, {100, 40}, {235, 370, 100, 40}},
    {"asymmetric anchors", {0.25f, 0.1f}, {0.75f, 0.3f}, {0.5f, 0.5f}, {0, 10}, {0, 0}, {120, 90, 240, 160}},
};

TEST(RectTransformLayout, AnchorsPivotPositionAndSizeInTheCanvas) {
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.what);
        UiTestWorld w;
        RectTransform& r = w.Rect("r", c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        ExpectRect(r.canvasRect(), c.expected);
        EXPECT_EQ(r.anchoredPosition(), c.position);
    }
}

TEST(RectTransformLayout, ANewRectangleTakesItsLocalXAndYAsItsAnchoredPosition) {
    UiTestWorld w;
    GameObject& g = w.scene().CreateObject("Label", &w.canvasObject->transform());
    // The position is set before the component exists, because adding the component is what reads
    // it.
    g.transform().SetLocalPosition({10, 20, 5});
    auto& r = g.AddComponent<RectTransform>();
    EXPECT_EQ(r.anchoredPosition(), (Vec2{10, 20}));
    r.SetAnchorMin({0, 0});
    r.SetAnchorMax({0, 0});
    // With both anchors in the corner the pivot stands at (10, 20), the middle of a 100 x 100
    // default size. The z of 5 is left alone by the layout.
    ExpectRect(r.canvasRect(), {-40, -30, 100, 100});
    w.RunFrames(1);
    EXPECT_EQ(g.transform().position(), (Vec3{10, 20, 5}));
}

TEST(RectTransformLayout, FollowsTheParentsRectangle) {
    UiTestWorld w;
    RectTransform& panel = w.Rect("Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-40, -40});
    RectTransform& foot = w.Rect("Foot", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 10}, {100, 50}, &panel.gameObject());
    // The panel covers 20, 20, 440, 760, so its bottom centre is (240, 20); the foot starts 10
    // above that and reaches 50 to each side.
    ExpectRect(foot.canvasRect(), {190, 30, 100, 50});
    RectTransform& fill = w.Rect("Fill", {0, 0}, {0.5f, 1}, {0, 0}, {}, {}, &panel.gameObject());
    ExpectRect(fill.canvasRect(), {20, 20, 220, 760});
}

TEST(RectTransformLayout, LocalScaleScalesAboutThePivotAndReachesChildren) {
    UiTestWorld w;
    RectTransform& centred = w.Box("Centred");
    centred.transform().SetLocalScale({2, 0.5f, 1});
    ExpectRect(centred.canvasRect(), {140, 375, 200, 50});

    RectTransform& corner = w.Rect("Corner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {}, {100, 100});
    corner.transform().SetLocalScale({2, 2, 1});
    // The pivot is the lower left corner at (240, 400), so doubling grows the box only to the
    // right and upwards.
    ExpectRect(corner.canvasRect(), {240, 400, 200, 200});

    RectTransform& parent = w.Box("Parent");
    parent.transform().SetLocalScale({0.5f, 0.5f, 1});
    RectTransform& child = w.Box("Child", {100, 0}, &parent.gameObject());
    // The parent's scale halves the child's offset as well as its size: the centre is at 240 + 50
    // = 290 and the left edge at 290 - 25 = 265.
    ExpectRect(child.canvasRect(), {265, 375, 50, 50});

    // A button that starts at scale 0 covers nothing.
    parent.transform().SetLocalScale({0, 0, 0});
    EXPECT_FALSE(child.canvasRect().Contains(child.canvasRect().min()));
}

TEST(RectTransformLayout, RotationTurnsTheRectangleAboutItsPivot) {
    UiTestWorld w;
    RectTransform& bar = w.Box("Bar", {20, 0});
    bar.SetSizeDelta({100, 40});
    bar.transform().SetLocalEulerAngles({0, 0, 90});
    // The pivot is at (260, 400), and a quarter turn sends the local x axis upwards, so the right
    // end comes to (260, 450). The canvas rectangle then has width and height exchanged.
    const Vec3 end = bar.localToCanvas().MultiplyPoint({50, 0, 0});
    EXPECT_NEAR(end.x, 260, 1e-3f);
    EXPECT_NEAR(end.y, 450, 1e-3f);
    ExpectRect(bar.canvasRect(), {240, 350, 40, 100});
}

TEST(RectTransformLayout, WorldPositionsAreCanvasPixelsOnceLaidOut) {
    UiTestWorld w;
    RectTransform& corner = w.Rect("Corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {50, 30});
    w.RunFrames(1);
    // The Transform holds the pivot, here the top left corner, so y is 800 - 20 = 780 and not the
    // rectangle's bottom, 750.
    const Vec3 p = corner.transform().position();
    EXPECT_FLOAT_EQ(p.x, 10);
    EXPECT_FLOAT_EQ(p.y, 780);
    // Moving the Transform moves the rectangle, as tweens do.
    corner.transform().SetPosition({100, 500, 0});
    ExpectRect(corner.canvasRect(), {100, 470, 50, 30});
    // The anchored position is worked back from the new place: 500 - 800 = -300 below the top
    // anchor.
    EXPECT_EQ(corner.anchoredPosition(), (Vec2{100, -300}));
}

TEST(RectTransformLayout, AResolutionChangeKeepsAnchoredPositions) {
    UiTestWorld w(1080, 1920);
    RectTransform& corner = w.Rect("Corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {50, 30});
    RectTransform& bar = w.Rect("Bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
    w.RunFrames(1);
    w.screen.SetResolution(480, 853, true, 60);
    // Rectangles are right at once; the Transforms follow at the start of the next frame.
    ExpectRect(corner.canvasRect(), {10, 803, 50, 30});
    ExpectRect(bar.canvasRect(), {0, 753, 480, 100});
    w.RunFrames(1);
    EXPECT_EQ(corner.anchoredPosition(), (Vec2{10, -20}));
    EXPECT_FLOAT_EQ(corner.transform().position().y, 833);
    EXPECT_FLOAT_EQ(bar.transform().position().x, 240);
}

TEST(RectTransformLayout, AnchorAndPivotSettersKeepTheAnchoredPosition) {
    UiTestWorld w;
    RectTransform& r = w.Box("Box", {30, 40});
    r.SetAnchorMin({0, 0.1f});
    r.SetAnchorMax({1, 0.9f});
    r.SetSizeDelta({0, 0});
    EXPECT_EQ(r.anchoredPosition(), (Vec2{30, 40}));
    ExpectRect(r.canvasRect(), {30, 120, 480, 640});
    // With no extra size the rectangle is just the anchor span moved by the position, so the pivot
    // makes no difference to it.
    r.SetPivot({0, 0});
    EXPECT_EQ(r.anchoredPosition(), (Vec2{30, 40}));
    ExpectRect(r.canvasRect(), {30, 120, 480, 640});
}

TEST(RectTransformLayout, ChildrenKeepTheirPlaceWhenTheParentsAnchorsMove) {
    UiTestWorld w;
    RectTransform& area = w.Rect("SafeArea", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    RectTransform& top = w.Rect("Top", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {100, 50}, &area.gameObject());
    area.SetAnchorMin({0, 0.1f});
    area.SetAnchorMax({1, 0.8f});
    // The area's top edge drops to 0.8 x 800 = 640; the child's top is 10 below that and its
    // bottom another 50.
    ExpectRect(top.canvasRect(), {190, 580, 100, 50});
    w.RunFrames(1);
    EXPECT_FLOAT_EQ(top.transform().position().y, 630);
    EXPECT_EQ(top.anchoredPosition(), (Vec2{0, -10}));
}

TEST(RectTransformLayout, ReparentingKeepsTheWorldPosition) {
    UiTestWorld w;
    RectTransform& left = w.Rect("Left", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {}, {});
    RectTransform& upperRight = w.Rect("UpperRight", {0.5f, 0.5f}, {1, 1}, {0.5f, 0.5f}, {}, {});
    RectTransform& icon = w.Rect("Icon", {0, 0}, {0, 0}, {0.5f, 0.5f}, {50, 50}, {100, 100}, &left.gameObject());
    // The frame gives the icon its real world position, which the reparenting below is asked to
    // keep.
    w.RunFrames(1);
    icon.transform().SetParent(&upperRight.transform(), true);
    w.RunFrames(1);
    EXPECT_EQ(icon.transform().position(), (Vec3{50, 50, 0}));
    ExpectRect(icon.canvasRect(), {0, 0, 100, 100});
    // The new parent's lower left corner is (240, 400), so staying at (50, 50) takes an offset of
    // -190, -350.
    EXPECT_EQ(icon.anchoredPosition(), (Vec2{-190, -350}));
}

TEST(RectTransformLayout, TheCanvasCoversTheScreenAndStandsAtItsCentre) {
    UiTestWorld w(480, 853);
    EXPECT_EQ(w.canvas->pixelRect(), (Rect{0, 0, 480, 853}));
    auto& own = w.canvasObject->AddComponent<RectTransform>();
    ExpectRect(own.canvasRect(), {0, 0, 480, 853});
    // The canvas places its own object, so this move is overwritten by the next frame.
    w.canvasObject->transform().SetLocalPosition({5, 5, 5});
    w.RunFrames(1);
    EXPECT_EQ(w.canvasObject->transform().position(), (Vec3{240, 426.5f, 0}));
    EXPECT_EQ(own.canvas(), w.canvas);
}

}  // namespace
}  // namespace engine
