#pragma once
// The sky: the whole target filled with a vertical gradient from the sky material's bottom colour to its
// top colour, in place of a clear.
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/ShaderProgram.h"

namespace engine::gl {

class SkyPass {
public:
    SkyPass(const Api& gl, bool gles);
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    void Draw(const RenderSettings& settings) const;

private:
    const Api* gl;
    ShaderProgram program;
    GLuint emptyVertexArray = 0;  // core profiles draw nothing without one bound
    GLint bottomLocation, topLocation;
};

}  // namespace engine::gl
