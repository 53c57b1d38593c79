#pragma once
// The browser: one page-filling canvas with a WebGL2 context, the renderer drawing into it, and the frame
// loop driven by the browser's animation frames. The canvas's drawing buffer has the page's size in
// device pixels, so the picture stays sharp on high-density screens. The game sees a portrait device: the
// page itself when it stands upright, the tallest portrait shape that fits when it lies on its side, shown
// letterboxed. Touch and mouse events become input in render pixels with y up, as on the desktop: fingers
// as touches with phases, the first finger and the mouse as the pointer. A hidden page plays no frames
// and its time does not count. Haptics vibrate the phone where the browser can.
#include <map>
#include <memory>
#include "engine/core/World.h"
#include "engine/input/InputEvent.h"
#include "engine/platform/DisplayMapping.h"
#include "engine/render/gl/GlRenderer.h"

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;

namespace engine {

class WebPlatform {
public:
    /// The shape shown when the page is wider than it is tall.
    static constexpr float kPortraitAspect = 9.0f / 16.0f;

    /// Makes the WebGL2 context on the page's canvas ("#canvas"); throws PlatformError when the browser
    /// offers none.
    static std::unique_ptr<WebPlatform> Open();
    ~WebPlatform();
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    /// Gives `world` a Screen of the page's size and safe area, and the renderer. Before the scene
    /// loads, so that the game sees the real screen from its first creation hook.
    gl::GlRenderer& Attach(World& world);
    /// Hands the frames to the browser and returns; `world` must live as long as the page. With
    /// `simulatedClock` every frame is 1/60 s of game time, whatever the browser's pace (scripted runs).
    void Run(World& world, bool simulatedClock);

    /// A point in render pixels (y up) as the page's CSS pixels (from the top-left).
    Vec2 RenderToPage(Vec2 render) const;

private:
    explicit WebPlatform(int context);
    void Resize(World& world);
    void Frame();
    void Post(const InputEvent& event);
    void OnTouch(int eventType, const EmscriptenTouchEvent& e);
    void OnMouse(int eventType, const EmscriptenMouseEvent& e);
    Vec2 PageToRender(double x, double y) const;

    int context;  // the WebGL context handle
    World* world = nullptr;
    gl::GlRenderer* renderer = nullptr;
    bool simulated = false;
    int bufferWidth = 0, bufferHeight = 0;  // the canvas's drawing buffer, device pixels
    double pixelRatio = 1;
    DisplayMapping mapping{1, 1, 1, 1};
    double lastFrameMs = -1;  // below 0: the next frame has no previous one to measure from
    bool hidden = false;
    std::map<int, int> fingers;  // the browser's touch identifiers to the small ids the engine reports
    int nextFinger = 0;
    int pointerFinger = -1;      // the browser identifier of the finger acting as the pointer
    bool mouseDown = false;
};

}  // namespace engine
