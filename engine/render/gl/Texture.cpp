/*
 * Owns one GL texture name and fills it from CPU memory; both uploads leave it bound to the active
 * texture unit, replacing whatever was bound there.
 */
#include "engine/render/gl/Texture.h"

#include <vector>

namespace engine::gl {

Texture::Texture(const Api& api) : gl(&api) {
    api.GenTextures(1, &name);
    api.BindTexture(GL_TEXTURE_2D, name);
    // Only level 0 is uploaded, and the default minifying filter would need mipmaps.
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

Texture::~Texture() {
    if (name) gl->DeleteTextures(1, &name);
}

// The source's name becomes 0, so its destructor deletes nothing.
Texture::Texture(Texture&& other) noexcept : gl(other.gl), name(other.name) { other.name = 0; }

void Texture::Upload(int width, int height, const uint8_t* rgba) {
    gl->BindTexture(GL_TEXTURE_2D, name);
    gl->PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void Texture::UploadCoverage(int width, int height, const uint8_t* coverage) {
    // Expanded on the CPU: single-channel formats and swizzles differ between GL core and GLES.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    // Colour stays at 255 from the fill; a coverage of 128 becomes (255, 255, 255, 128).
    for (size_t i = 0, n = static_cast<size_t>(width) * static_cast<size_t>(height); i < n; ++i) rgba[i * 4 + 3] = coverage[i];
    Upload(width, height, rgba.data());
}

}  // namespace engine::gl
