#include "engine/render/gl/RenderTarget.h"

#include <algorithm>
#include <fmt/format.h>

namespace engine::gl {

RenderTarget::RenderTarget(const Api& api) : gl(&api) {}

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Release() {
    if (framebuffer) gl->DeleteFramebuffers(1, &framebuffer);
    if (color) gl->DeleteTextures(1, &color);
    if (depth) gl->DeleteRenderbuffers(1, &depth);
    framebuffer = color = depth = 0;
    w = h = 0;
}

void RenderTarget::Bind(int width, int height) {
    if (width != w || height != h) {
        Release();
        gl->GenTextures(1, &color);
        gl->BindTexture(GL_TEXTURE_2D, color);
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl->GenRenderbuffers(1, &depth);
        gl->BindRenderbuffer(GL_RENDERBUFFER, depth);
        gl->RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        gl->GenFramebuffers(1, &framebuffer);
        gl->BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl->FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        gl->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        const GLenum status = gl->CheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            Release();
            throw GlError(fmt::format("GL: a {} x {} render target is incomplete (status 0x{:x})", width, height, status));
        }
        w = width;
        h = height;
    }
    gl->BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl->Viewport(0, 0, w, h);
}

void RenderTarget::BlitToScreen(int x, int y, int width, int height) const {
    gl->BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    gl->BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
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
    for (int y = 0; y < h; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(h - 1 - y) * row), row,
                    out.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row));
    return out;
}

}  // namespace engine::gl
