#pragma once
// A GL 3.3 core (or GLES 3) context with no window and no display, through EGL's surfaceless platform:
// the renderer draws into its own target, so picture tests and headless screenshots need nothing else.
// Current on the creating thread from its creation until it is destroyed.
#include <memory>
#include "engine/render/gl/ContextInfo.h"

namespace engine {

class OffscreenContext {
public:
    enum class Api { GlCore, Gles };

    /// Throws PlatformError saying what was missing when no such context can be made here.
    static std::unique_ptr<OffscreenContext> Create(Api api = Api::GlCore);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    /// For the renderer.
    gl::ContextInfo info() const;

private:
    struct Handles;
    OffscreenContext(std::unique_ptr<Handles> handles, bool gles);
    std::unique_ptr<Handles> egl;
    bool gles;
};

}  // namespace engine
