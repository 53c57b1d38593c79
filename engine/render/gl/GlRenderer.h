#pragma once
// The renderer, as the frame's last system: at the render resolution the Screen reports, it draws the
// sky, the main camera's view of the meshes and the particles with the context's samples per pixel,
// resolves them, then draws the UI canvases over the picture, all into an offscreen target. A window shows that picture with Present; a screenshot reads it with ReadFrame. The GL context
// must be current on this thread whenever the renderer is made, draws or is destroyed.
#include <cstddef>
#include <memory>
#include "engine/core/World.h"
#include "engine/render/gl/ContextInfo.h"
#include "engine/render/gl/FramePixels.h"
#include "engine/ui/Rect.h"

namespace engine::gl {

class GlRenderer final : public System {
public:
    /// What the last drawn frame took.
    struct FrameStats {
        int width = 0, height = 0;
        int drawCalls = 0;
        int samples = 1;  ///< per pixel
    };

    /// Loads the GL functions and builds the shaders; throws GlError when the context cannot serve.
    explicit GlRenderer(const ContextInfo& context);
    ~GlRenderer() override;

    /// When false, frames are not drawn (a headless run that only wants its last picture).
    bool drawing = true;

    void OnRender(World& world) override;
    /// Draws the frame now, whatever `drawing` says.
    void Draw(World& world);

    /// Shows the last frame in the default framebuffer of a window of windowWidth x windowHeight
    /// pixels, scaled into `viewport` (window pixels, y up); the rest of the window is black.
    void Present(int windowWidth, int windowHeight, const Rect& viewport);
    /// The last frame's picture, at the render resolution.
    FramePixels ReadFrame() const;
    const FrameStats& lastFrame() const { return stats; }
    /// Meshes uploaded and still held by someone.
    size_t uploadedMeshCount() const;

private:
    struct Passes;  // the GL side, kept out of this header
    std::unique_ptr<Passes> passes;
    FrameStats stats;
};

}  // namespace engine::gl
