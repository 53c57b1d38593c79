#pragma once
// Linear distance fog, shared by the shaders of the 3D passes: a GLSL function and its uniforms.
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/ShaderProgram.h"

namespace engine::gl {

/// Paste into a fragment shader; ApplyFog(colour, distance from the camera).
inline constexpr const char* kFogGlsl = R"(
uniform vec4 uFogColor;
uniform vec2 uFogRange;  // start, end
uniform float uFogOn;
vec3 ApplyFog(vec3 color, float distance) {
    float span = uFogRange.y - uFogRange.x;
    float visible = span > 0.0 ? clamp((uFogRange.y - distance) / span, 0.0, 1.0)
                               : (distance < uFogRange.x ? 1.0 : 0.0);
    return mix(color, mix(uFogColor.rgb, color, visible), uFogOn);
}
)";

class FogUniforms {
public:
    explicit FogUniforms(const ShaderProgram& program)
        : color(program.Uniform("uFogColor")), range(program.Uniform("uFogRange")), on(program.Uniform("uFogOn")) {}

    /// With the program in use.
    void Set(const Api& gl, const RenderSettings& s) const {
        gl.Uniform4f(color, s.fogColor.r, s.fogColor.g, s.fogColor.b, s.fogColor.a);
        gl.Uniform1f(on, s.fog ? 1.0f : 0.0f);
        gl.Uniform2f(range, s.fogStartDistance, s.fogEndDistance);
    }

private:
    GLint color, range, on;
};

}  // namespace engine::gl
