/*
 * Builds a GL context on EGL without any surface and hands the renderer a function loader for it.
 * Create goes step by step: display, API, config, context, then making it current. What it has
 * gained so far sits in Handles, so when a step throws, the destructor of Handles gives it back;
 * on success the same object passes to the OffscreenContext.
 */
#include "engine/platform/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <fmt/format.h>
#include "engine/platform/PlatformError.h"

namespace engine {
namespace {

void* LoadProc(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

// eglGetError reports on the latest EGL call only, so this must run before any other EGL call
// follows the failed one.
[[noreturn]] void Fail(const char* step) {
    throw PlatformError(fmt::format("no offscreen GL context: {} failed (EGL error 0x{:x})", step, eglGetError()));
}

}  // namespace

struct OffscreenContext::Handles {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;

    // The display is one per process and stays initialised until exit: terminating it would unload the
    // GL driver, only for the next context to load it again.
    ~Handles() {
        if (display == EGL_NO_DISPLAY) return;
        // Unbinding comes first because EGL keeps a destroyed context alive for as long as it is
        // current.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    }
};

OffscreenContext::OffscreenContext(std::unique_ptr<Handles> handles, bool es) : egl(std::move(handles)), gles(es) {}

OffscreenContext::~OffscreenContext() = default;

std::unique_ptr<OffscreenContext> OffscreenContext::Create(Api api) {
    const bool es = api == Api::Gles;
    // An extension function, so it has to be looked up at run time.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) throw PlatformError("no offscreen GL context: EGL has no platform displays");
    auto h = std::make_unique<Handles>();
    h->display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (h->display == EGL_NO_DISPLAY) Fail("eglGetPlatformDisplayEXT(surfaceless)");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(h->display, &major, &minor)) {
        // Cleared so that the destructor of Handles makes no calls on a display that did not
        // initialise.
        h->display = EGL_NO_DISPLAY;
        Fail("eglInitialize");
    }
    // eglCreateContext makes a context for the API bound at that moment, so this has to come
    // before it.
    if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) Fail("eglBindAPI");
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                       es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // EGL reports success even when no config matches, hence the check of the count as well.
    if (!eglChooseConfig(h->display, configAttributes, &config, 1, &count) || count < 1) Fail("eglChooseConfig");
    const EGLint coreAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    const EGLint esAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    h->context = eglCreateContext(h->display, config, EGL_NO_CONTEXT, es ? esAttributes : coreAttributes);
    if (h->context == EGL_NO_CONTEXT) Fail(es ? "eglCreateContext(GLES 3)" : "eglCreateContext(GL 3.3 core)");
    if (!eglMakeCurrent(h->display, EGL_NO_SURFACE, EGL_NO_SURFACE, h->context)) Fail("eglMakeCurrent");
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<OffscreenContext>(new OffscreenContext(std::move(h), es));
}

gl::ContextInfo OffscreenContext::info() const { return {&LoadProc, gles}; }

}  // namespace engine
