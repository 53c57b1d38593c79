#pragma once
// Contact shadows: every active ContactShadow as one soft rounded patch on its ground plane, darkening
// what is already drawn there. Depth is tested, not written, so an object hides its own shadow and
// the shadows never hide anything. Drawn after the solid meshes and before the see-through ones.
#include <vector>
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/VertexStream.h"

namespace engine::gl {

class ShadowPass {
public:
    ShadowPass(const Api& gl, bool gles);
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    /// Draws and returns the number of draw calls (one when any shadow shows, else none).
    int Draw(const Scene& scene, const Mat4& viewProjection);

private:
    const Api* gl;
    ShaderProgram program;
    GLint viewProjection;
    VertexStream stream;          // position, offset from the middle, half size and corner, strength
    std::vector<float> vertices;  // scratch, six vertices a shadow
};

}  // namespace engine::gl
