#include "engine/platform/DesktopPlatform.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <map>
#include <string_view>
#include <thread>
#include <fmt/format.h>
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/DisplayMapping.h"
#include "engine/platform/GamePads.h"
#include "engine/platform/PlatformError.h"
#include "engine/services/DeviceFeatures.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {

// The portrait shape the game is made for, and how much of the display's height a default window takes.
constexpr float kPortraitAspect = 9.0f / 16.0f;
// The default height of 853 therefore needs a usable display height of at least 948.
constexpr float kDisplayShare = 0.9f;
constexpr int kDefaultWindowWidth = 480;
constexpr int kDefaultWindowHeight = 853;

void* LoadProc(const char* name) { return SDL_GL_GetProcAddress(name); }

// The two range cases rely on Key listing its letters and its digits consecutively and in order:
// SDLK_c becomes Key::A + 2. Keycodes follow the keyboard layout, not the physical position of the
// key.
Key KeyOf(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    switch (code) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return Key::Shift;
    case SDLK_F11: return Key::F11;
    default: return Key::Unknown;
    }
}

/// 480 x 853 when the display has room; otherwise the largest portrait window that fits.
void DefaultWindowSize(int& width, int& height) {
    // The defaults are set first, so they stand when the display cannot be queried. With 768
    // usable rows, the room is 691.2, which gives a window of 389 x 691.
    width = kDefaultWindowWidth;
    height = kDefaultWindowHeight;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
    const float room = static_cast<float>(usable.h) * kDisplayShare;
    if (room < static_cast<float>(height)) {
        height = static_cast<int>(room);
        width = static_cast<int>(std::lround(static_cast<float>(height) * kPortraitAspect));
    }
}

// A window plays on the real clock, the day's puzzle by the real date. Set when the run starts and
// again after each wait, which frames' capped times do not count whole.
void SetRealWallClock(World& world) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    world.time().SetWallClock(static_cast<double>(now), static_cast<double>(local.tm_gmtoff));
}

}  // namespace

// Owns the SDL objects and the video subsystem. It is created only after the subsystem has
// started, so the destructor's quit matches that start, also when Open throws halfway; whatever
// was not yet created is null and skipped.
struct DesktopPlatform::Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool gles = false;
    std::map<SDL_FingerID, int> fingers;  // SDL's finger ids to the small ones the engine reports
    // Counts up with each new touch, so an id is not handed out again after its finger lifts.
    int nextFinger = 0;
    bool fullScreen = false;  // as last applied
    bool focused = true;      // has the keyboard focus
    // Kept apart from focus because the two change through separate events; the loop draws
    // steadily only when the window is focused and not minimised.
    bool minimised = false;
    bool exposed = false;     // the window system asked for a redraw
    GamePads pads;

    ~Window() {
        // The context goes before the window it draws into, and both before the subsystem.
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void DrawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window, &w, &h); }
    /// SDL reports mouse positions in window points, which are not pixels on a high-density display.
    Vec2 PointToPixels(float x, float y) const {
        // A 480-point window with 960 pixels across maps x = 100 to 200. The lower bound of 1
        // avoids dividing by zero when the window reports no size.
        int pw = 0, ph = 0, ww = 0, wh = 0;
        DrawableSize(pw, ph);
        SDL_GetWindowSize(window, &ww, &wh);
        return {x * static_cast<float>(pw) / static_cast<float>(std::max(ww, 1)),
                y * static_cast<float>(ph) / static_cast<float>(std::max(wh, 1))};
    }
};

DesktopPlatform::DesktopPlatform(std::unique_ptr<Window> w) : window(std::move(w)) {}

DesktopPlatform::~DesktopPlatform() = default;

std::unique_ptr<DesktopPlatform> DesktopPlatform::Open(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw PlatformError(fmt::format("no window: {}", SDL_GetError()));
    // From here on, any throw releases what has been made so far through this object.
    auto w = std::make_unique<Window>();
    // Without a display SDL falls back to drivers that show nothing; a window nobody sees could not even
    // be closed. Those count only when asked for by name.
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER"))
        throw PlatformError("no window: no display found");
    int width = options.width, height = options.height;
    // One missing dimension replaces both: 800 x 0 also gets the default size.
    if (width <= 0 || height <= 0) DefaultWindowSize(width, height);

    // The picture is drawn offscreen and copied in, so the window itself needs no depth buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const struct {
        int profile, major, minor;
        bool gles;
    } attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};
    // Desktop GL is tried before GLES. SDL wants the GL attributes set before a window is created,
    // so each attempt makes its own window and a failed one is destroyed. The loop ends either
    // with both window and context set or with neither.
    for (const auto& a : attempts) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        w->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                     height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!w->window) throw PlatformError(fmt::format("no window: {}", SDL_GetError()));
        w->context = SDL_GL_CreateContext(w->window);
        if (w->context) {
            w->gles = a.gles;
            break;
        }
        SDL_DestroyWindow(w->window);
        w->window = nullptr;
    }
    if (!w->context) throw PlatformError(fmt::format("no GL 3.3 core or GLES 3 context: {}", SDL_GetError()));
    SDL_SetWindowMinimumSize(w->window, kMinWidth, kMinHeight);
    const int icon = options.iconSize;
    // The exact size check keeps SDL from reading past the pixels: a 32-pixel icon needs 4096
    // bytes. An icon that does not match is skipped without an error.
    if (icon > 0 && options.iconRgba.size() == static_cast<size_t>(icon) * icon * 4) {
        // SDL only reads the pixels while setting the icon, so they may stay the caller's.
        if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(options.iconRgba.data()),
                                                                      icon, icon, 32, icon * 4, SDL_PIXELFORMAT_RGBA32)) {
            SDL_SetWindowIcon(w->window, surface);
            SDL_FreeSurface(surface);
        }
    }
    // The constructor is private, so std::make_unique cannot be used here.
    return std::unique_ptr<DesktopPlatform>(new DesktopPlatform(std::move(w)));
}

bool DesktopPlatform::CopyToClipboard(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

gl::GlRenderer& DesktopPlatform::Attach(World& world) {
    SetRealWallClock(world);
    int w = 0, h = 0;
    window->DrawableSize(w, h);
    Screen::Device device;
    device.width = w;
    device.height = h;
    device.safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    device.orientation = w > h ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
    device.mobile = false;
    if (Screen* screen = world.GetSystem<Screen>()) {
        screen->SetDeviceSize(w, h);
        screen->SetDeviceSafeArea(device.safeArea);
    } else {
        world.AddSystem(std::make_unique<Screen>(device));
    }
    renderer = &world.AddSystem(std::make_unique<gl::GlRenderer>(gl::ContextInfo{&LoadProc, window->gles}));
    if (Haptics* haptics = world.GetSystem<Haptics>()) haptics->SetBackend(window->pads.RumbleBackend());
    DeviceFeatures::Of(world).keyboard = true;
    return *renderer;
}

// Empties the whole queue even after a quit event; the result is reported only at the end. Without
// an Input system the input events are dropped, but the window's state and the Screen are still
// kept up to date.
bool DesktopPlatform::PumpEvents(World& world) {
    Input* input = world.GetSystem<Input>();
    Screen& screen = Screen::In(world);
    int pw = 0, ph = 0;
    window->DrawableSize(pw, ph);
    DisplayMapping mapping(pw, ph, screen.width(), screen.height());
    auto post = [input](const InputEvent& e) {
        if (input) input->Post(e);
    };
    using T = InputEvent::Type;
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: open = false; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST: window->focused = false; post(InputEvent::Focus(false)); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: window->focused = true; post(InputEvent::Focus(true)); break;
            // Minimising reports lost focus as well, so Input may be told twice. Restoring reports
            // nothing, because regained focus arrives as its own event.
            case SDL_WINDOWEVENT_MINIMIZED: window->minimised = true; post(InputEvent::Focus(false)); break;
            case SDL_WINDOWEVENT_RESTORED: window->minimised = false; break;
            case SDL_WINDOWEVENT_EXPOSED: window->exposed = true; break;
            default: break;
            }
            // SDL sends this event for resizes by the user and by the program alike, so
            // full-screen switches come through here too. A zero size is not passed to the Screen.
            // The mapping is rebuilt after the Screen has changed, so that later events in the
            // same queue land correctly.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                window->DrawableSize(pw, ph);
                if (pw > 0 && ph > 0) {
                    screen.SetDeviceSize(pw, ph);
                    screen.SetDeviceSafeArea({0, 0, static_cast<float>(pw), static_cast<float>(ph)});
                }
                mapping = DisplayMapping(pw, ph, screen.width(), screen.height());
            }
            break;
        // Touches arrive twice: as fingers, and (from SDL) as the mouse, which is the engine's pointer.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Other mouse buttons are ignored, while motion below is posted whether or not a
            // button is held.
            if (e.button.button == SDL_BUTTON_LEFT)
                post(InputEvent::Pointer(e.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp,
                                         mapping.ToRender(window->PointToPixels(static_cast<float>(e.button.x),
                                                                                static_cast<float>(e.button.y)))));
            break;
        case SDL_MOUSEMOTION:
            post(InputEvent::Pointer(T::PointerMove, mapping.ToRender(window->PointToPixels(
                                                         static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)))));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions come as fractions of the window.
            const Vec2 at = mapping.ToRender({e.tfinger.x * static_cast<float>(pw), e.tfinger.y * static_cast<float>(ph)});
            auto it = window->fingers.find(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                // A finger gets its engine id when it goes down and keeps it until it lifts. Moves
                // and lifts of a finger that was not seen going down are dropped.
                if (it == window->fingers.end()) it = window->fingers.emplace(e.tfinger.fingerId, window->nextFinger++).first;
                post(InputEvent::Touch(T::TouchDown, it->second, at));
            } else if (it != window->fingers.end()) {
                post(InputEvent::Touch(e.type == SDL_FINGERUP ? T::TouchUp : T::TouchMove, it->second, at));
                // Erased only after the event above has read the id from the entry.
                if (e.type == SDL_FINGERUP) window->fingers.erase(it);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Holding a key yields a single KeyDown, not one for each repeat the system sends.
            if (e.key.repeat) break;
            if (const Key key = KeyOf(e.key.keysym.sym); key != Key::Unknown)
                post(InputEvent::KeyPress(e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp, key));
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION: {
            // One controller event may turn into several input events or none; they are posted in
            // the order they were made.
            std::vector<InputEvent> made;
            window->pads.Handle(e, made);
            for (const InputEvent& event : made) post(event);
            break;
        }
        default: break;
        }
    }
    return open;
}

void DesktopPlatform::Present(World& world) {
    const Screen& screen = Screen::In(world);
    int pw = 0, ph = 0;
    window->DrawableSize(pw, ph);
    // Before Attach there is no renderer, and only the buffers are swapped.
    if (renderer) renderer->Present(pw, ph, DisplayMapping(pw, ph, screen.width(), screen.height()).viewport());
    SDL_GL_SwapWindow(window->window);
}

void DesktopPlatform::ApplyWindowMode(World& world) {
    const Screen* screen = world.GetSystem<Screen>();
    if (!screen || screen->windowFullScreen() == window->fullScreen) return;
    // Recorded before the switch is tried, so a failure is logged once and not repeated every
    // frame; the next attempt comes when the flag changes again.
    window->fullScreen = screen->windowFullScreen();
    if (SDL_SetWindowFullscreen(window->window, window->fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        world.log().Warning("window", fmt::format("cannot switch full screen: {}", SDL_GetError()));
}

// Neither `keepGoing` nor the world's quit request is asked while waiting here.
bool DesktopPlatform::Idle(World& world) {
    world.trace().Emit("window.idle", {});
    while (!window->focused || window->minimised) {
        // Shows the last picture again without advancing the world. Clearing the flag each time
        // round gives one redraw per request.
        if (window->exposed && !window->minimised) Present(world);
        window->exposed = false;
        // Given a null pointer, SDL_WaitEvent leaves the event in the queue, so PumpEvents still
        // receives it. A failed wait ends the loop just as closing the window does.
        if (!SDL_WaitEvent(nullptr) || !PumpEvents(world)) return false;
    }
    world.trace().Emit("window.wake", {});
    return true;
}

void DesktopPlatform::Run(World& world, const std::function<bool()>& keepGoing) {
    using Clock = std::chrono::steady_clock;
    // Vertical sync where the driver has it; the game's own wish for none is a phone's, not a desktop's.
    SDL_GL_SetSwapInterval(1);
    Clock::time_point last = Clock::now();
    bool first = true;
    bool away = false;  // the window lost focus and one frame has shown it since
    while (PumpEvents(world) && keepGoing() && !world.quitRequested()) {
        if (away && (!window->focused || window->minimised)) {
            if (!Idle(world)) break;
            first = true;  // the time spent waiting is not game time
            SetRealWallClock(world);
        }
        away = !window->focused || window->minimised;
        ApplyWindowMode(world);
        const Screen& screen = Screen::In(world);
        const Clock::time_point start = Clock::now();
        const float rate = static_cast<float>(screen.targetFrameRate());
        // The first frame has no previous one to measure from: it counts as one frame of the target rate.
        float seconds = first ? 1.0f / (rate > 0 ? rate : 60.0f) : std::chrono::duration<float>(start - last).count();
        seconds = std::clamp(seconds, 0.0f, Time::kMaxFrameSeconds);
        last = start;
        first = false;

        world.Frame(seconds);
        Present(world);

        // The cap stays on with vertical sync too: a faster display, or a driver that accepts the swap
        // interval but does not wait (hidden windows, virtual displays), would otherwise spin.
        if (rate > 0) {
            const auto due = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
            std::this_thread::sleep_until(due);
        }
    }
}

}  // namespace engine
