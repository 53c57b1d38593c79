#include "engine/render/gl/ParticlePass.h"

#include <string>
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace engine::gl {
namespace {

const std::string kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The edge fades over the outer quarter of the radius: at r = 0.875 the smoothstep gives 0.5, so
// half the alpha is left. Past r = 1, in the quad's corners, nothing is drawn.
const std::string kFragment = std::string(kFogGlsl) + R"(
uniform vec3 uCameraPosition;
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float alpha = vColor.a * (1.0 - smoothstep(0.75, 1.0, r));
    if (alpha <= 0.0) discard;
    fragColor = vec4(ApplyFog(vColor.rgb, length(uCameraPosition - vWorld)), alpha);
}
)";

}  // namespace

ParticlePass::ParticlePass(const Api& api, bool gles)
    : gl(&api), program(api, gles, "Particle", kVertex, kFragment), fog(program),
      viewProjection(program.Uniform("uViewProjection")), cameraPosition(program.Uniform("uCameraPosition")),
      stream(api, {3, 2, 4}) {}

int ParticlePass::Draw(const Scene& scene, const Camera& camera, const RenderSettings& settings) {
    const Transform& view = camera.transform();
    const Vec3 right = view.right(), up = view.up();
    vertices.clear();
    for (GameObject* root : scene.Roots())
        for (ParticleSystem* system : root->GetComponentsInChildren<ParticleSystem>()) {
            if (!system->isActiveAndEnabled()) continue;
            for (const Particle& p : system->particles()) {
                const float half = p.size * 0.5f;
                const Vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
                for (Vec2 c : corners) {
                    const Vec3 at = p.position + right * (c.x * half) + up * (c.y * half);
                    vertices.insert(vertices.end(), {at.x, at.y, at.z, c.x, c.y, p.color.r, p.color.g, p.color.b, p.color.a});
                }
            }
        }
    if (vertices.empty()) return 0;

    program.Use();
    fog.Set(*gl, settings);
    const Mat4 vp = camera.projectionMatrix() * camera.worldToCameraMatrix();
    gl->UniformMatrix4fv(viewProjection, 1, GL_FALSE, vp.m);
    const Vec3 eye = view.position();
    gl->Uniform3f(cameraPosition, eye.x, eye.y, eye.z);
    stream.DrawBlended(vertices);
    return 1;
}

}  // namespace engine::gl
