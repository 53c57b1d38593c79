#pragma once
// An RGBA texture with linear filtering and clamped edges. Rows go in as given: the first row sits at
// v = 0.
#include <cstdint>
#include "engine/render/gl/Gl.h"

namespace engine::gl {

class Texture {
public:
    explicit Texture(const Api& gl);
    ~Texture();
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&&) = delete;
    Texture(const Texture&) = delete;

    /// Replaces the contents with width x height pixels of four bytes each.
    void Upload(int width, int height, const uint8_t* rgba);
    /// The same from one coverage byte per pixel, as white with that alpha.
    void UploadCoverage(int width, int height, const uint8_t* coverage);
    GLuint id() const { return name; }

private:
    const Api* gl;
    GLuint name = 0;
};

}  // namespace engine::gl
