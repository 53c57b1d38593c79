/*
 * Owns the framebuffers a frame is drawn into and the ways out of them. Bind allocates or reuses
 * the storage and directs drawing to it, Resolve brings multisampled drawing into the texture, and
 * BlitToScreen and Read take their pixels from that texture's framebuffer. With several samples
 * Resolve therefore has to run between drawing and either of these. They change the framebuffer
 * binding, so the next frame begins with Bind again.
 */
#include "engine/render/gl/RenderTarget.h"

#include <algorithm>
#include <fmt/format.h>

namespace engine::gl {

RenderTarget::RenderTarget(const Api& api, int samples) : gl(&api) {
    // Starts at 1 and is raised to at least 1 below, so the clamp has a valid range even if the
    // query writes nothing or zero.
    GLint most = 1;
    api.GetIntegerv(GL_MAX_SAMPLES, &most);
    sampleCount = std::clamp(samples, 1, std::max(most, 1));
}

RenderTarget::~RenderTarget() { Release(); }

// Zeroing the names and the size lets it run twice without deleting anything again, and makes the
// next Bind with a real size allocate afresh.
void RenderTarget::Release() {
    if (framebuffer) gl->DeleteFramebuffers(1, &framebuffer);
    if (multisampled) gl->DeleteFramebuffers(1, &multisampled);
    if (color) gl->DeleteTextures(1, &color);
    for (GLuint* buffer : {&depth, &multiColor, &multiDepth})
        if (*buffer) gl->DeleteRenderbuffers(1, buffer);
    framebuffer = color = depth = multisampled = multiColor = multiDepth = 0;
    w = h = 0;
}

// Tests whichever framebuffer is bound to GL_FRAMEBUFFER, so it has to be called while the one in
// question is still bound.
void RenderTarget::Check(const char* what) const {
    const GLenum status = gl->CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw GlError(fmt::format("GL: a {} render target of {} x {} with {} samples is incomplete (status 0x{:x})",
                                  what, w, h, sampleCount, status));
}

void RenderTarget::Bind(int width, int height) {
    if (width != w || height != h) {
        Release();
        // Set before allocation because Check quotes the size in its error. On failure Release
        // puts both back to 0, so a later Bind tries again instead of taking half-built buffers
        // for finished ones.
        w = width;
        h = height;
        try {
            gl->GenTextures(1, &color);
            gl->BindTexture(GL_TEXTURE_2D, color);
            gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            gl->GenFramebuffers(1, &framebuffer);
            gl->BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            gl->FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
            if (sampleCount == 1) {
                gl->GenRenderbuffers(1, &depth);
                gl->BindRenderbuffer(GL_RENDERBUFFER, depth);
                gl->RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
                gl->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
                Check("picture");
            } else {
                Check("picture");
                gl->GenRenderbuffers(1, &multiColor);
                gl->BindRenderbuffer(GL_RENDERBUFFER, multiColor);
                gl->RenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, GL_RGBA8, width, height);
                gl->GenRenderbuffers(1, &multiDepth);
                gl->BindRenderbuffer(GL_RENDERBUFFER, multiDepth);
                gl->RenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, GL_DEPTH_COMPONENT24, width, height);
                gl->GenFramebuffers(1, &multisampled);
                gl->BindFramebuffer(GL_FRAMEBUFFER, multisampled);
                gl->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, multiColor);
                gl->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, multiDepth);
                Check("multisampled");
            }
        } catch (...) {
            Release();
            throw;
        }
    }
    gl->BindFramebuffer(GL_FRAMEBUFFER, multisampled ? multisampled : framebuffer);
    gl->Viewport(0, 0, w, h);
}

void RenderTarget::Resolve() const {
    if (!multisampled) return;
    gl->BindFramebuffer(GL_READ_FRAMEBUFFER, multisampled);
    gl->BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // A multisample resolve needs source and destination rectangles of the same size, hence w x h
    // on both sides.
    gl->BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl->BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void RenderTarget::BlitToScreen(int x, int y, int width, int height) const {
    gl->BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    gl->BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The blit takes corners, not sizes, hence x + width and y + height.
    gl->BlitFramebuffer(0, 0, w, h, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    gl->BindFramebuffer(GL_FRAMEBUFFER, 0);
}

FramePixels RenderTarget::Read() const {
    FramePixels out;
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    if (w == 0 || h == 0) return out;
    gl->BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl->PixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> bottomUp(out.rgba.size());
    gl->ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const size_t row = static_cast<size_t>(w) * 4;
    // GL returns the bottom row first: with h = 3, output row 0 is copied from row 2, row 1 from
    // row 1 and row 2 from row 0.
    for (int y = 0; y < h; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(h - 1 - y) * row), row,
                    out.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row));
    return out;
}

}  // namespace engine::gl
