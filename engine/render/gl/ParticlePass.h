#pragma once
// Billboard particles: every live particle of every active particle system as a soft round sprite of its
// size and colour, facing the camera, blended over the scene and fogged like it. Depth is tested, not
// written, so particles hide behind solid objects but not behind each other.
#include <vector>
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/FogUniforms.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/VertexStream.h"

namespace engine::gl {

class ParticlePass {
public:
    ParticlePass(const Api& gl, bool gles);
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;

    /// Draws and returns the number of draw calls (one when any particle is out, else none).
    int Draw(const Scene& scene, const Camera& camera, const RenderSettings& settings);

private:
    const Api* gl;
    ShaderProgram program;
    FogUniforms fog;
    GLint viewProjection, cameraPosition;
    VertexStream stream;  // position, corner, colour
    std::vector<float> vertices;  // scratch, six vertices a particle
};

}  // namespace engine::gl
