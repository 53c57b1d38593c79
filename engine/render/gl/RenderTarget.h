#pragma once
// The offscreen picture every frame is drawn into, at the render resolution. With more than one sample
// per pixel, drawing goes to multisampled colour and depth buffers and Resolve averages them into the
// RGBA texture that a window shows scaled and a screenshot reads; with one sample, drawing goes to the
// texture directly.
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/FramePixels.h"

namespace engine::gl {

class RenderTarget {
public:
    /// `samples` per pixel, limited to what the context offers.
    RenderTarget(const Api& gl, int samples);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// Makes the target width x height (keeping it when it already is) and draws into it from now on.
    void Bind(int width, int height);
    /// Makes what was drawn since Bind the picture and draws into the picture from now on (it has no
    /// depth buffer then); a no-op with one sample.
    void Resolve() const;
    /// Copies the picture into the default framebuffer's rectangle (x, y, width, height; y up), scaled.
    void BlitToScreen(int x, int y, int width, int height) const;
    /// The picture as it stands, rows from the top down.
    FramePixels Read() const;
    int width() const { return w; }
    int height() const { return h; }
    /// Samples per pixel in use.
    int samples() const { return sampleCount; }

private:
    void Release();
    void Check(const char* what) const;

    const Api* gl;
    int sampleCount = 1;
    GLuint framebuffer = 0, color = 0, depth = 0;             // the picture (depth only with one sample)
    GLuint multisampled = 0, multiColor = 0, multiDepth = 0;  // drawn into with more than one sample
    int w = 0, h = 0;
};

}  // namespace engine::gl
