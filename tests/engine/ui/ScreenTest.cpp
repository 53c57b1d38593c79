/*
 * Checks the size, safe area and orientation a Screen reports, and that a Canvas follows it. The
 * requested resolution is kept apart from the device's own size: the former can be changed freely,
 * and the safe area is scaled from device pixels to match it.
 */
#include "engine/ui/Screen.h"

#include <stdexcept>
#include <gtest/gtest.h>
#include "tests/engine/ui/UiTestWorld.h"

namespace engine {
namespace {

// The render resolution the game asks for: 480 wide, the height following the screen's aspect ratio,
// the quotient in float and truncated.
int RenderHeight(const Screen& screen) {
    // For 1080 x 1920 the quotient is 853.33, cut to 853; for 1080 x 2340 it is exactly 1040.
    return static_cast<int>(480.0f * static_cast<float>(screen.height()) / static_cast<float>(screen.width()));
}

TEST(Screen, HeadlessRunsSimulateAPortraitPhone) {
    test::TestWorld w;
    const Screen& screen = Screen::In(w);
    EXPECT_EQ(screen.width(), 1080);
    EXPECT_EQ(screen.height(), 1920);
    EXPECT_EQ(screen.safeArea(), (Rect{0, 0, 1080, 1920}));
    EXPECT_EQ(screen.orientation(), ScreenOrientation::Portrait);
    EXPECT_TRUE(screen.isMobilePlatform());
    // Asking again must return the same object, or settings made through one reference would be
    // lost to others.
    EXPECT_EQ(&Screen::In(w), &screen);
}

TEST(Screen, TheRequestedResolutionIsWhatTheScreenAndTheCanvasReport) {
    struct Case { int deviceWidth, deviceHeight, height; Rect deviceSafeArea, safeArea; };
    // The safe area shrinks with the resolution: at 480 / 1080 the lower inset of 81 becomes 36
    // and the height of 2160 becomes 960.
    const Case cases[] = {
        {1080, 1920, 853, {0, 0, 1080, 1920}, {0, 0, 480, 853}},
        {1080, 2340, 1040, {0, 81, 1080, 2160}, {0, 36, 480, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviceHeight);
        test::TestWorld w;
        // The screen is added before the canvas is created, so the canvas measures this device and
        // not the simulated default.
        Screen& screen = w.AddSystem(std::make_unique<Screen>(Screen::Device{
            c.deviceWidth, c.deviceHeight, c.deviceSafeArea, ScreenOrientation::Portrait, true}));
        Canvas& canvas = w.scene().CreateObject("Canvas").AddComponent<Canvas>();
        const Rect device{0, 0, static_cast<float>(c.deviceWidth), static_cast<float>(c.deviceHeight)};
        EXPECT_EQ(canvas.pixelRect(), device);

        screen.SetVSyncCount(0);
        screen.SetTargetFrameRate(60);
        // The height is computed from the device-sized screen before SetResolution runs;
        // afterwards the same formula would start from the reduced size.
        screen.SetResolution(480, RenderHeight(screen), true, 60);
        EXPECT_EQ(screen.width(), 480);
        EXPECT_EQ(screen.height(), c.height);
        test::ExpectRect(screen.safeArea(), c.safeArea);
        EXPECT_EQ(canvas.pixelRect(), (Rect{0, 0, 480, static_cast<float>(c.height)}));
        EXPECT_EQ(screen.vSyncCount(), 0);
        EXPECT_EQ(screen.targetFrameRate(), 60);
        EXPECT_EQ(screen.refreshRate(), 60);
        EXPECT_TRUE(screen.fullScreen());
        // The device keeps its own size.
        EXPECT_EQ(screen.device().height, c.deviceHeight);
    }
}

TEST(Screen, TurningBetweenPortraitAndLandscapeSwapsTheSizes) {
    test::TestWorld w;
    Screen& screen = Screen::In(w);
    screen.SetResolution(480, 853, true, 60);
    // Upside down is still portrait, so nothing is swapped. Only the change to landscape exchanges
    // the sides, for the device as well, and going from one landscape to the other leaves them.
    screen.SetOrientation(ScreenOrientation::PortraitUpsideDown);
    EXPECT_EQ(screen.width(), 480);
    screen.SetOrientation(ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(screen.orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(screen.width(), 853);
    EXPECT_EQ(screen.height(), 480);
    EXPECT_EQ(screen.device().width, 1920);
    screen.SetOrientation(ScreenOrientation::LandscapeRight);
    EXPECT_EQ(screen.width(), 853);
}

TEST(Screen, ASizeThatIsNotPositiveIsRefused) {
    test::TestWorld w;
    Screen& screen = Screen::In(w);
    EXPECT_THROW(screen.SetResolution(0, 853, true, 60), std::invalid_argument);
    EXPECT_THROW(screen.SetDeviceSize(1080, -1), std::invalid_argument);
    // A refused call leaves the earlier size in force.
    EXPECT_EQ(screen.width(), 1080);
}

}  // namespace
}  // namespace engine
