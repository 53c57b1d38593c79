/*
 * Keeps the device's own size apart from the requested render size, and converts the safe area
 * from the first to the second when it is read.
 */
#include "engine/ui/Screen.h"

#include <stdexcept>
#include <utility>
#include <fmt/format.h>

namespace engine {
namespace {

bool IsPortrait(ScreenOrientation o) {
    return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}

}  // namespace

Screen::Screen() : Screen(Device{}) {}

Screen::Screen(Device device) : dev(device) {}

Screen& Screen::In(World& world) {
    if (auto* screen = world.GetSystem<Screen>()) return *screen;
    return world.AddSystem(std::make_unique<Screen>());
}

// With a 1080 x 1920 device and 540 x 960 requested, both factors are 0.5, so a safe area of {0,
// 60, 1080, 1800} is reported as {0, 30, 540, 900}.
Rect Screen::safeArea() const {
    const float sx = static_cast<float>(width()) / static_cast<float>(dev.width);
    const float sy = static_cast<float>(height()) / static_cast<float>(dev.height);
    const Rect& a = dev.safeArea;
    return {a.x * sx, a.y * sy, a.width * sx, a.height * sy};
}

void Screen::SetResolution(int w, int h, bool fullScreen, int refreshRate) {
    // Checked before anything is stored, so a refused size leaves the earlier request in force.
    if (w <= 0 || h <= 0) throw std::invalid_argument(fmt::format("SetResolution: {} x {} is not a screen size", w, h));
    requested = true;
    requestedWidth = w;
    requestedHeight = h;
    full = fullScreen;
    hz = refreshRate;
}

void Screen::SetDeviceSize(int w, int h) {
    if (w <= 0 || h <= 0) throw std::invalid_argument(fmt::format("SetDeviceSize: {} x {} is not a screen size", w, h));
    dev.width = w;
    dev.height = h;
}

void Screen::SetOrientation(ScreenOrientation value) {
    if (IsPortrait(value) != IsPortrait(dev.orientation)) {
        std::swap(dev.width, dev.height);
        // Without a request both values are 0 and the swap changes nothing.
        std::swap(requestedWidth, requestedHeight);
    }
    dev.orientation = value;
}

}  // namespace engine
