#pragma once
// The display: its size in pixels, the safe area free of notches and rounded corners, the orientation,
// and the settings a game asks for (render resolution, frame rate, vertical sync).
//
// Once a render resolution has been requested, width and height report it, and the safe area is given in
// its pixels (scaled from the device's), so that canvases, which follow the reported size, and input,
// which is in render pixels, agree. Headless runs simulate a portrait phone; tests and platform layers
// report what the device does through the Device calls.
#include <cstdint>
#include "engine/core/World.h"
#include "engine/ui/Rect.h"

namespace engine {

/// The platform's values.
enum class ScreenOrientation : int32_t { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };

class Screen final : public System {
public:
    /// What the device itself reports, in its own pixels.
    struct Device {
        int width = 1080;
        int height = 1920;
        Rect safeArea{0, 0, 1080, 1920};
        ScreenOrientation orientation = ScreenOrientation::Portrait;
        bool mobile = true;  ///< orientation changes are only reported on mobile platforms
        bool reducedMotion = false;  ///< the user asked the system (or the browser) for less motion
    };

    Screen();
    explicit Screen(Device device);

    /// The world's screen; a simulated phone (1080 x 1920, portrait) is added on first use.
    static Screen& In(World& world);

    /// Pixels of the requested render resolution, or of the device when none was requested.
    int width() const { return requested ? requestedWidth : dev.width; }
    int height() const { return requested ? requestedHeight : dev.height; }
    /// In the pixels of width() x height(), origin at the bottom-left.
    Rect safeArea() const;
    ScreenOrientation orientation() const { return dev.orientation; }
    bool isMobilePlatform() const { return dev.mobile; }

    /// Requests a render resolution; width() and height() report it from now on. Throws
    /// std::invalid_argument for a size that is not positive.
    void SetResolution(int width, int height, bool fullScreen, int refreshRate);
    bool fullScreen() const { return full; }
    int refreshRate() const { return hz; }
    /// A desktop window covering its display. Apart from SetResolution's flag, which is what a phone
    /// game asks of a phone; desktop platforms follow this one, and phones ignore it.
    void SetWindowFullScreen(bool value) { windowFull = value; }
    bool windowFullScreen() const { return windowFull; }
    /// -1 is the platform's default rate.
    int targetFrameRate() const { return frameRate; }
    void SetTargetFrameRate(int value) { frameRate = value; }
    /// 0 is no vertical sync; n waits for every n-th vertical blank.
    int vSyncCount() const { return vSync; }
    void SetVSyncCount(int value) { vSync = value; }

    // What the device reports (platform layer, tests).
    const Device& device() const { return dev; }
    /// A new device size (a resized window); a requested render resolution stays as it is.
    void SetDeviceSize(int width, int height);
    void SetDeviceSafeArea(Rect area) { dev.safeArea = area; }
    void SetDeviceReducedMotion(bool value) { dev.reducedMotion = value; }
    /// The device turned. Between portrait and landscape the device size and any requested resolution
    /// swap width and height; the safe area is reported anew by the platform afterwards.
    void SetOrientation(ScreenOrientation value);

private:
    Device dev;                   // what the device reports
    bool requested = false;       // a render resolution was requested
    int requestedWidth = 0;
    int requestedHeight = 0;
    bool full = true;             // full screen, as last requested
    bool windowFull = false;      // desktop window covers its display
    int hz = 60;                  // refresh rate, as last requested
    int frameRate = -1;           // target frame rate
    int vSync = 1;                // vertical-sync count
};

}  // namespace engine
