/*
 * Checks that UISafeArea turns the screen's safe area into anchor fractions on a canvas child
 * named "SafeArea", and that screen changes reach the canvases of a world through one shared
 * watch. The fixture registers a Screen for a phone and subscribes to the watch before any canvas
 * exists. A test then builds canvases, alters the Screen and runs a frame, because a change is
 * picked up while frames run and not at the moment the Screen is set. The first fit needs no
 * frame, so some expectations follow directly after MakeCanvas.
 */
#include "game/ui/UISafeArea.h"

#include <cmath>
#include <gtest/gtest.h>
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Screen;
using engine::ScreenOrientation;
using engine::Vec2;

// Rounds to four decimals so that anchors can be compared with short literals: 80 / 2340 is
// 0.034188, which becomes 0.0342.
float Round4(float v) { return std::round(v * 10000.0f) / 10000.0f; }

// A 1080 x 2340 portrait phone whose safe area leaves 80 pixels at the top and the bottom.
class UISafeAreaTest : public ::testing::Test {
protected:
    UISafeAreaTest() {
        // The last field marks a mobile device. The desktop test passes false there, and
        // orientation changes then go unreported.
        screen = &w.AddSystem(std::make_unique<Screen>(
            Screen::Device{1080, 2340, Rect{0, 80, 1080, 2180}, ScreenOrientation::Portrait, true}));
        Shared().OnResolutionOrOrientationChanged.AddListener([this] { ++events; });
    }
    SafeAreaWatch& Shared() { return UISafeArea::Shared(w); }

    // A canvas with UISafeArea and, unless told otherwise, a stretched "SafeArea" child and another child.
    engine::GameObject& MakeCanvas(const std::string& name, bool withSafeArea = true) {
        engine::Scene::ConstructionScope scope(w.scene());
        engine::GameObject& canvas = w.scene().CreateObject(name);
        canvas.AddComponent<engine::Canvas>();
        canvas.AddComponent<RectTransform>();
        if (withSafeArea) Stretched("SafeArea", canvas);
        Stretched("Other", canvas);
        // UISafeArea is added after the children, since it picks out the "SafeArea" child by name
        // and keeps a reference to it.
        canvas.AddComponent<UISafeArea>();
        return canvas;
    }
    // Anchors from (0, 0) to (1, 1) with no size delta make the rect coincide with its parent, so
    // any other anchors seen later come from the fit.
    static RectTransform& Stretched(const std::string& name, engine::GameObject& parent) {
        auto& r = parent.scene().CreateObject(name, &parent.transform()).AddComponent<RectTransform>();
        r.SetAnchorMin({0, 0});
        r.SetAnchorMax({1, 1});
        r.SetSizeDelta({0, 0});
        return r;
    }
    // The named child and its RectTransform must exist, as both are dereferenced without a check.
    static RectTransform& Child(engine::GameObject& canvas, const char* name) {
        return *canvas.transform().Find(name)->gameObject().GetComponent<RectTransform>();
    }
    static void ExpectAnchors(const RectTransform& r, Vec2 min, Vec2 max) {
        EXPECT_FLOAT_EQ(Round4(r.anchorMin().x), min.x);
        EXPECT_FLOAT_EQ(Round4(r.anchorMin().y), min.y);
        EXPECT_FLOAT_EQ(Round4(r.anchorMax().x), max.x);
        EXPECT_FLOAT_EQ(Round4(r.anchorMax().y), max.y);
    }

    engine::test::TestWorld w;
    // Points at the Screen owned by the world. The desktop test repoints it at the Screen of its
    // own world.
    Screen* screen = nullptr;
    // Counts the events of the watch; a test that builds a second world adds that world's events
    // to the same counter.
    int events = 0;
};

TEST_F(UISafeAreaTest, FitsTheSafeAreaChildToTheSafeArea) {
    engine::GameObject& canvas = MakeCanvas("Canvas");
    const RectTransform& area = Child(canvas, "SafeArea");
    // The area starts at 80 and ends at 80 + 2180 = 2260 of 2340 pixels, which gives 0.0342 and
    // 0.9658. It spans the full width, so x stays 0 to 1.
    ExpectAnchors(area, {0, 0.0342f}, {1, 0.9658f});
    const Rect r = area.canvasRect();
    EXPECT_NEAR(r.y, 80, 1e-3);
    EXPECT_NEAR(r.height, 2180, 1e-3);
    EXPECT_EQ(area.anchoredPosition(), (Vec2{0, 0})) << "only the anchors change";
    ExpectAnchors(Child(canvas, "Other"), {0, 0}, {1, 1});

    const UISafeArea& fitter = *canvas.GetComponent<UISafeArea>();
    EXPECT_EQ(fitter.canvas.Get(), canvas.GetComponent<engine::Canvas>());
    EXPECT_EQ(fitter.rectTransform.Get(), canvas.GetComponent<RectTransform>());
    EXPECT_EQ(fitter.safeAreaTransform.Get(), &area);
    // The snapshot of resolution and orientation is already taken here, although no frame has run.
    EXPECT_TRUE(Shared().screenChangeVarsInitialized);
    EXPECT_EQ(Shared().lastResolution, (Vec2{1080, 2340}));
    EXPECT_EQ(Shared().lastOrientation, ScreenOrientation::Portrait);
}

TEST_F(UISafeAreaTest, TheFitHoldsAtTheRenderResolution) {
    engine::GameObject& canvas = MakeCanvas("Canvas");
    // Same aspect ratio at 1040 / 2340 of the size. Anchors are fractions, so the pixel edges 80
    // and 2260 scale to about 35.6 and 1004.4 without a new fit being needed.
    screen->SetResolution(480, 1040, true, 60);
    w.RunFrames(1);
    const Rect r = Child(canvas, "SafeArea").canvasRect();
    EXPECT_NEAR(r.y, 80.0f * 1040 / 2340, 1e-3);
    EXPECT_NEAR(r.yMax(), 2260.0f * 1040 / 2340, 1e-3);
    EXPECT_EQ(events, 1) << "the resolution change is reported";
}

TEST_F(UISafeAreaTest, RotatingRaisesTheEventAndTheNewSafeAreaIsFittedLater) {
    engine::GameObject& first = MakeCanvas("First");
    engine::GameObject& second = MakeCanvas("Second");
    // A frame without any change must stay silent; otherwise the count of 1 below would prove
    // nothing about the rotation.
    w.RunFrames(1);
    EXPECT_EQ(events, 0);

    screen->SetOrientation(ScreenOrientation::LandscapeLeft);
    w.RunFrames(1);
    EXPECT_EQ(events, 1) << "once, though the size changed with the orientation";
    EXPECT_EQ(Shared().lastResolution, (Vec2{2340, 1080}));
    ExpectAnchors(Child(first, "SafeArea"), {0, 0.0342f}, {1, 0.9658f});  // not re-fitted yet

    // Resolution and orientation stay as they are, so no further event is due, yet both canvases
    // are fitted again. On the 2340 x 1080 screen, 100 / 2340 gives 0.0427 and 2240 / 2340 gives
    // 0.9573, while the full height gives 0 and 1.
    screen->SetDeviceSafeArea({100, 0, 2140, 1080});
    w.RunFrames(1);
    EXPECT_EQ(events, 1);
    for (engine::GameObject* canvas : {&first, &second}) {
        SCOPED_TRACE(canvas->name());
        ExpectAnchors(Child(*canvas, "SafeArea"), {0.0427f, 0}, {0.9573f, 1});
    }
}

TEST_F(UISafeAreaTest, OffMobilePlatformsOnlyTheResolutionIsWatched) {
    engine::test::TestWorld desktop;
    screen = &desktop.AddSystem(std::make_unique<Screen>(
        Screen::Device{1280, 720, Rect{0, 0, 1280, 720}, ScreenOrientation::LandscapeLeft, false}));
    // Each world is a run of its own, with its own watch.
    UISafeArea::Shared(desktop).OnResolutionOrOrientationChanged.AddListener([this] { ++events; });
    engine::GameObject& canvas = desktop.scene().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<UISafeArea>();
    // Left to right landscape keeps the size at 1280 x 720, so orientation is the sole difference.
    // It raises no event, and the snapshot keeps the old value too.
    screen->SetOrientation(ScreenOrientation::LandscapeRight);
    desktop.RunFrames(1);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(UISafeArea::Shared(desktop).lastOrientation, ScreenOrientation::LandscapeLeft);
    screen->SetDeviceSize(1920, 1080);
    desktop.RunFrames(1);
    EXPECT_EQ(events, 1);
}

TEST_F(UISafeAreaTest, DestroyingTheWatcherHandsTheWatchToTheNextCanvas) {
    engine::GameObject& first = MakeCanvas("First");
    engine::GameObject& second = MakeCanvas("Second");
    // Both canvases are on the list in the order they were made, and the first one does the
    // watching.
    ASSERT_EQ(Shared().helpers.size(), 2u);
    w.scene().Destroy(first);
    w.RunFrames(1);
    ASSERT_EQ(Shared().helpers.size(), 1u);
    EXPECT_EQ(Shared().helpers[0].Get(), second.GetComponent<UISafeArea>());

    // A safe area covering the whole screen moves the anchors to 0 and 1. That can happen only if
    // the second canvas has taken over the watching.
    screen->SetDeviceSafeArea({0, 0, 1080, 2340});
    w.RunFrames(1);
    ExpectAnchors(Child(second, "SafeArea"), {0, 0}, {1, 1});
    w.scene().Destroy(second);
    w.RunFrames(1);
    EXPECT_TRUE(Shared().helpers.empty());
}

TEST_F(UISafeAreaTest, ALaterCanvasTakesNoSnapshotAndIsFittedOnceWhenCreated) {
    MakeCanvas("First");
    // No frame runs between this change and the second canvas, so the watch still holds 1080 x
    // 2340 when "Later" is created. Had the new canvas taken a snapshot of its own, the change
    // would be lost and no event raised.
    screen->SetResolution(480, 1040, true, 60);
    engine::GameObject& later = MakeCanvas("Later");
    ExpectAnchors(Child(later, "SafeArea"), {0, 0.0342f}, {1, 0.9658f});
    EXPECT_EQ(Shared().lastResolution, (Vec2{1080, 2340})) << "the first snapshot stays";
    w.RunFrames(1);
    EXPECT_EQ(events, 1) << "the watcher sees the change against the first snapshot";
    EXPECT_EQ(Shared().lastResolution, (Vec2{480, 1040}));
}

TEST_F(UISafeAreaTest, ACanvasWithoutSafeAreaIsWatchedButNeverFitted) {
    // Made first so that the canvas with nothing to fit becomes the watcher.
    engine::GameObject& bare = MakeCanvas("Bare", false);
    engine::GameObject& fitted = MakeCanvas("Fitted");
    EXPECT_FALSE(bare.GetComponent<UISafeArea>()->safeAreaTransform);
    screen->SetDeviceSafeArea({0, 0, 1080, 2340});
    w.RunFrames(1);
    // The bare canvas is the watcher: the change still reaches the fitted one.
    ExpectAnchors(Child(fitted, "SafeArea"), {0, 0}, {1, 1});
    ExpectAnchors(Child(bare, "Other"), {0, 0}, {1, 1});
}

TEST_F(UISafeAreaTest, OnlyADirectChildNamedSafeAreaIsFitted) {
    engine::GameObject* canvas = nullptr;
    {
        engine::Scene::ConstructionScope scope(w.scene());
        canvas = &w.scene().CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        // Puts "SafeArea" one level too deep, under "Panel". A search through all descendants
        // would find it and set its y anchors to 0.0342 and 0.9658.
        Stretched("SafeArea", Stretched("Panel", *canvas).gameObject());
        canvas->AddComponent<UISafeArea>();
    }
    EXPECT_FALSE(canvas->GetComponent<UISafeArea>()->safeAreaTransform);
    const RectTransform& nested = *canvas->transform().Find("Panel/SafeArea")->gameObject().GetComponent<RectTransform>();
    ExpectAnchors(nested, {0, 0}, {1, 1});
}

}  // namespace
}  // namespace game
