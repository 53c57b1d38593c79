#include "engine/platform/web/WebPlatform.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformError.h"
#include "engine/platform/web/WebVibration.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Screen.h"

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr float kFrameSeconds = 1.0f / 60.0f;

// The page's safe-area insets in CSS pixels (top, right, bottom, left), read from an element whose
// padding is the CSS env(safe-area-inset-*) values; zeros where the page has none.
EM_JS(void, ReadSafeAreaInsets, (double* out), {
    const probe = document.getElementById('safe-area-probe');
    const style = probe ? getComputedStyle(probe) : null;
    const sides = ['paddingTop', 'paddingRight', 'paddingBottom', 'paddingLeft'];
    for (let i = 0; i < 4; ++i) HEAPF64[(out >> 3) + i] = style ? (parseFloat(style[sides[i]]) || 0) : 0;
});

// The page's prefers-reduced-motion media query.
// Seconds since the epoch (UTC), and how far the browser's local time is ahead of UTC.
EM_JS(double, UtcSecondsNow, (), { return Date.now() / 1000; });
EM_JS(double, LocalAheadSeconds, (), { return -new Date().getTimezoneOffset() * 60; });

EM_JS(int, PrefersReducedMotion, (), {
    return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
});

// Browsers start sound only from a user gesture: the first touch or click resumes OpenAL's audio contexts.
EM_JS(void, ResumeAudio, (), {
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (const id in AL.contexts) {
        const ctx = AL.contexts[id];
        if (ctx && ctx.audioCtx && ctx.audioCtx.state === 'suspended') ctx.audioCtx.resume();
    }
});

void* LoadProc(const char* name) { return emscripten_webgl_get_proc_address(name); }

// The browser's code names a key by its place on the keyboard, not by the letter the layout gives
// it. Letters and digits rely on consecutive Key values: "KeyC" becomes Key::A + 2.
engine::Key KeyOf(std::string_view code) {
    using engine::Key;
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<Key>(static_cast<int>(Key::A) + (code[3] - 'A'));
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (code[5] - '0'));
    static constexpr std::pair<std::string_view, Key> kNamed[] = {
        {"Space", Key::Space},         {"Enter", Key::Return},      {"Escape", Key::Escape},
        {"Backspace", Key::Backspace}, {"Tab", Key::Tab},           {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right},    {"ArrowUp", Key::Up},        {"ArrowDown", Key::Down},
    };
    for (const auto& [name, key] : kNamed)
        if (name == code) return key;
    return Key::Unknown;
}

}  // namespace

namespace engine {

WebPlatform::WebPlatform(int handle) : context(handle) {}

WebPlatform::~WebPlatform() {
    emscripten_cancel_main_loop();
    emscripten_html5_remove_all_event_listeners();
    emscripten_webgl_destroy_context(context);
}

std::unique_ptr<WebPlatform> WebPlatform::Open() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The picture is drawn offscreen and copied in: the page's buffer needs no depth and no samples of
    // its own (a copy into a multisampled buffer is not allowed).
    attributes.alpha = false;
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = false;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = emscripten_webgl_create_context(kCanvas, &attributes);
    // Emscripten reports failure as zero or a negative number.
    if (handle <= 0) throw PlatformError("no WebGL2 in this browser");
    emscripten_webgl_make_context_current(handle);
    return std::unique_ptr<WebPlatform>(new WebPlatform(handle));
}

gl::GlRenderer& WebPlatform::Attach(World& w) {
    world = &w;
    w.time().SetWallClock(UtcSecondsNow(), LocalAheadSeconds());
    Resize(w);
    renderer = &w.AddSystem(std::make_unique<gl::GlRenderer>(gl::ContextInfo{&LoadProc, true}));
    if (Haptics* haptics = w.GetSystem<Haptics>(); haptics && WebVibration::Available())
        haptics->SetBackend(std::make_unique<WebVibration>());

    auto touch = [](int type, const EmscriptenTouchEvent* e, void* self) -> EM_BOOL {
        static_cast<WebPlatform*>(self)->OnTouch(type, *e);
        return true;  // no scrolling, zooming, pull-to-refresh or long-press menu, and no mouse made of it
    };
    emscripten_set_touchstart_callback(kCanvas, this, true, touch);
    emscripten_set_touchmove_callback(kCanvas, this, true, touch);
    emscripten_set_touchend_callback(kCanvas, this, true, touch);
    emscripten_set_touchcancel_callback(kCanvas, this, true, touch);
    auto mouse = [](int type, const EmscriptenMouseEvent* e, void* self) -> EM_BOOL {
        static_cast<WebPlatform*>(self)->OnMouse(type, *e);
        return type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    };
    // Presses count on the canvas; moves and releases anywhere, so a drag that leaves the canvas ends.
    emscripten_set_mousedown_callback(kCanvas, this, true, mouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, mouse);
    auto key = [](int type, const EmscriptenKeyboardEvent* e, void* self) -> EM_BOOL {
        const Key k = KeyOf(e->code);
        if (k == Key::Unknown || e->repeat) return false;
        static_cast<WebPlatform*>(self)->Post(
            InputEvent::KeyPress(type == EMSCRIPTEN_EVENT_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, k));
        return true;
    };
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, key);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true,
                                   [](int, const EmscriptenUiEvent*, void* self) -> EM_BOOL {
                                       auto* p = static_cast<WebPlatform*>(self);
                                       p->Resize(*p->world);
                                       return false;
                                   });
    emscripten_set_visibilitychange_callback(this, true,
                                             [](int, const EmscriptenVisibilityChangeEvent* e, void* self) -> EM_BOOL {
                                                 auto* p = static_cast<WebPlatform*>(self);
                                                 p->hidden = e->hidden;
                                                 // The time spent hidden is not game time.
                                                 p->lastFrameMs = -1;
                                                 return false;
                                             });
    return *renderer;
}

void WebPlatform::Resize(World& w) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    // On a page zoomed out below 1 the buffer still gets a pixel for each CSS pixel.
    pixelRatio = std::max(emscripten_get_device_pixel_ratio(), 1.0);
    // A canvas 390 CSS pixels wide at a ratio of 3 gets a buffer 1170 wide. The lower limit of 1
    // keeps a collapsed canvas from giving an empty buffer.
    bufferWidth = std::max(1, static_cast<int>(std::lround(cssWidth * pixelRatio)));
    bufferHeight = std::max(1, static_cast<int>(std::lround(cssHeight * pixelRatio)));
    emscripten_set_canvas_element_size(kCanvas, bufferWidth, bufferHeight);

    double insets[4] = {0, 0, 0, 0};  // top, right, bottom, left, CSS pixels
    ReadSafeAreaInsets(insets);
    const auto px = [this](double css) { return static_cast<float>(css * pixelRatio); };
    Screen::Device device;
    device.mobile = false;  // the picture stays portrait whichever way the page turns
    device.orientation = ScreenOrientation::Portrait;
    device.height = bufferHeight;
    if (bufferWidth <= bufferHeight) {
        device.width = bufferWidth;
        // The rectangle starts from the bottom-left, so its y is the bottom inset. With a
        // 1170x2532 buffer, a ratio of 3 and insets of 47 at the top and 34 at the bottom, y is
        // 102 and the height 2532 - 243 = 2289.
        device.safeArea = {px(insets[3]), px(insets[2]), static_cast<float>(bufferWidth) - px(insets[1] + insets[3]),
                           static_cast<float>(bufferHeight) - px(insets[0] + insets[2])};
    } else {
        // Lying on its side the page shows a portrait picture between bars, which cover the side insets.
        device.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(bufferHeight) * kPortraitAspect)));
        device.safeArea = {0, px(insets[2]), static_cast<float>(device.width),
                           static_cast<float>(bufferHeight) - px(insets[0] + insets[2])};
    }
    // The first call, from Attach, adds the Screen; later ones update that same Screen in place.
    if (Screen* screen = w.GetSystem<Screen>()) {
        screen->SetDeviceSize(device.width, device.height);
        screen->SetDeviceSafeArea(device.safeArea);
    } else {
        w.AddSystem(std::make_unique<Screen>(device));
    }
    const Screen& screen = Screen::In(w);
    mapping = DisplayMapping(bufferWidth, bufferHeight, screen.width(), screen.height());
}

Vec2 WebPlatform::PageToRender(double x, double y) const {
    // Events come in CSS pixels while the mapping works in pixels of the drawing buffer, hence the
    // ratio first.
    return mapping.ToRender({static_cast<float>(x * pixelRatio), static_cast<float>(y * pixelRatio)});
}

Vec2 WebPlatform::RenderToPage(Vec2 render) const {
    const Vec2 p = mapping.ToWindow(render);
    return {static_cast<float>(p.x / pixelRatio), static_cast<float>(p.y / pixelRatio)};
}

void WebPlatform::Post(const InputEvent& event) {
    // Events that come before there is a world, or to a world without an Input system, are
    // dropped.
    if (Input* input = world ? world->GetSystem<Input>() : nullptr) input->Post(event);
}

void WebPlatform::OnTouch(int type, const EmscriptenTouchEvent& e) {
    using T = InputEvent::Type;
    // Browsers count the end of a touch as a user gesture, but not its start.
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) ResumeAudio();
    for (int n = 0; n < e.numTouches; ++n) {
        const EmscriptenTouchPoint& t = e.touches[n];
        // The list also holds fingers that rest unchanged; reporting those would repeat their
        // events.
        if (!t.isChanged) continue;
        const int id = static_cast<int>(t.identifier);
        const Vec2 at = PageToRender(static_cast<double>(t.clientX), static_cast<double>(t.clientY));
        auto it = fingers.find(id);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            // Engine ids count up and are not reused: browser touch 7 may become finger 0, and the
            // same identifier put down again later becomes finger 1.
            if (it == fingers.end()) it = fingers.emplace(id, nextFinger++).first;
            Post(InputEvent::Touch(T::TouchDown, it->second, at));
            // The first finger down, while no other is, is also the pointer (as touch screens do on the desktop).
            if (pointerFinger < 0 && fingers.size() == 1) {
                // If this finger lifts while a second one stays down, the pointer is left
                // unassigned: a third finger makes the map's size 2, so the role is given again
                // only after all are up.
                pointerFinger = id;
                Post(InputEvent::Pointer(T::PointerDown, at));
            }
            continue;
        }
        // A finger whose start was not seen here has no engine id, so its moves and its end are
        // ignored.
        if (it == fingers.end()) continue;
        const bool ends = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
        Post(InputEvent::Touch(type == EMSCRIPTEN_EVENT_TOUCHMOVE    ? T::TouchMove
                               : type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? T::TouchCancel
                                                                      : T::TouchUp,
                               it->second, at));
        if (id == pointerFinger) {
            Post(InputEvent::Pointer(ends ? T::PointerUp : T::PointerMove, at));
            if (ends) pointerFinger = -1;
        }
        // Erased last, since the events above still read the finger's id through the iterator.
        if (ends) fingers.erase(it);
    }
}

void WebPlatform::OnMouse(int type, const EmscriptenMouseEvent& e) {
    using T = InputEvent::Type;
    const Vec2 at = PageToRender(static_cast<double>(e.clientX), static_cast<double>(e.clientY));
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        // Button 0 is the main one; the others make no pointer events.
        if (e.button != 0) return;
        mouseDown = true;
        Post(InputEvent::Pointer(T::PointerDown, at));
        break;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        // Releases are heard from the whole window, so one whose press did not begin on the canvas
        // is ignored.
        if (e.button != 0 || !mouseDown) return;
        mouseDown = false;
        ResumeAudio();
        Post(InputEvent::Pointer(T::PointerUp, at));
        break;
    // Moves are posted with or without a button held, so the pointer's position is known while it
    // hovers.
    default: Post(InputEvent::Pointer(T::PointerMove, at)); break;
    }
}

void WebPlatform::Run(World& w, bool simulatedClock) {
    world = &w;
    simulated = simulatedClock;
    // A rate of 0 follows the browser's animation frames. The last argument lets this call return
    // normally instead of unwinding the caller's stack.
    emscripten_set_main_loop_arg([](void* self) { static_cast<WebPlatform*>(self)->Frame(); }, this, 0, false);
}

void WebPlatform::Frame() {
    if (hidden) return;
    const double now = emscripten_get_now();
    float seconds = kFrameSeconds;
    // The first frame, and the first after the page was hidden, count as one frame at 60 per second.
    if (!simulated && lastFrameMs >= 0) seconds = std::clamp(static_cast<float>((now - lastFrameMs) / 1000.0), 0.0f, Time::kMaxFrameSeconds);
    // The real date again after the page was hidden, which no frame counted.
    if (!simulated && lastFrameMs < 0) world->time().SetWallClock(UtcSecondsNow(), LocalAheadSeconds());
    lastFrameMs = now;
    // Read every frame: the user may change it while the page is open.
    Screen::In(*world).SetDeviceReducedMotion(PrefersReducedMotion() != 0);
    world->Frame(seconds);
    const Screen& screen = Screen::In(*world);
    mapping = DisplayMapping(bufferWidth, bufferHeight, screen.width(), screen.height());
    renderer->Present(bufferWidth, bufferHeight, mapping.viewport());
}

}  // namespace engine
