#pragma once
// The desktop: one SDL window with a GL 3.3 core context (GLES 3 where core is not offered), the
// renderer drawing into it, and the frame loop at real time. Each frame the window's events become
// input (mouse as the pointer, fingers as touches, keys), in render pixels with y up; a resized window
// is reported to the Screen; the frame runs; the picture is shown scaled to fit the window, and the loop
// waits out the rest of the frame the Screen's target frame rate asks for. Vertical sync is on where the
// driver offers it, with the target frame rate as the cap in any case. The Screen's window full-screen flag is followed every frame. Game pads come and go through
// SDL's game controller API and rumble for the Haptics service. While the window is unfocused or
// minimised the loop runs one frame (so the game can pause and show it) and then waits for events
// without drawing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "engine/core/World.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine {

struct WindowOptions {
    std::string title = "pourball";
    /// The window's size in pixels; 0 x 0 picks a portrait phone-shaped window that fits the display.
    int width = 0, height = 0;
    /// The window's icon: `iconSize` x `iconSize` pixels, RGBA, rows from the top; none when empty.
    int iconSize = 0;
    std::vector<uint8_t> iconRgba;
};

class DesktopPlatform {
public:
    /// The smallest window, in points: the game's portrait layout still fits.
    static constexpr int kMinWidth = 270, kMinHeight = 480;

    /// Opens the window; throws PlatformError saying why when there is no display or no GL.
    static std::unique_ptr<DesktopPlatform> Open(const WindowOptions& options);
    ~DesktopPlatform();
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    /// Gives `world` a Screen of the window's size and the renderer. Before the scene loads, so that the
    /// game sees the real screen from its first creation hook.
    gl::GlRenderer& Attach(World& world);
    /// Plays frames until the window is closed or `keepGoing` (asked before each frame) says no.
    void Run(World& world, const std::function<bool()>& keepGoing);
    /// Puts `text` on the desktop's clipboard; false when the window system refused it.
    bool CopyToClipboard(const std::string& text);

private:
    struct Window;  // the SDL objects, kept out of this header
    explicit DesktopPlatform(std::unique_ptr<Window> window);
    /// Turns the waiting events into input; false once the window has been closed.
    bool PumpEvents(World& world);
    void Present(World& world);
    /// Follows the Screen's full-screen flag.
    void ApplyWindowMode(World& world);
    /// Blocks until the window has focus again (or is closed), redrawing the last picture only when the
    /// window system asks; false once the window has been closed.
    bool Idle(World& world);

    std::unique_ptr<Window> window;
    gl::GlRenderer* renderer = nullptr;
};

}  // namespace engine
