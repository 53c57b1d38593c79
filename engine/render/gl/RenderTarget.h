#pragma once
// The offscreen picture every frame is drawn into, at the render resolution: an RGBA colour texture and
// a depth buffer. A window shows it scaled; a screenshot reads it back.
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/FramePixels.h"

namespace engine::gl {

class RenderTarget {
public:
    explicit RenderTarget(const Api& gl);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// Makes the target width x height (keeping it when it already is) and draws into it from now on.
    void Bind(int width, int height);
    /// Copies the picture into the default framebuffer's rectangle (x, y, width, height; y up), scaled.
    void BlitToScreen(int x, int y, int width, int height) const;
    /// The picture as it stands, rows from the top down.
    FramePixels Read() const;
    int width() const { return w; }
    int height() const { return h; }

private:
    void Release();

    const Api* gl;
    GLuint framebuffer = 0, color = 0, depth = 0;
    int w = 0, h = 0;
};

}  // namespace engine::gl
