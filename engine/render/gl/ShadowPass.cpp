#include "engine/render/gl/ShadowPass.h"

#include <algorithm>
#include <cmath>
#include <string>
#include "engine/core/GameObject.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/gl/Light.h"

namespace engine::gl {
namespace {

// Lifted off the ground so that the patch wins the depth test against the surface it lies on.
constexpr float kLift = 0.004f;
// The soft edge, in world units, grown outside the patch's own size.
constexpr float kSoftness = 0.12f;
// How far a patch slides away from the light for each unit its object rests above the ground: less than
// a true shadow would, so the patch stays under its object.
constexpr float kSlide = 0.5f;

const std::string kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aOffset;
layout(location = 2) in vec4 aShape;
uniform mat4 uViewProjection;
out vec2 vOffset;
out vec4 vShape;
void main() {
    vOffset = aOffset;
    vShape = aShape;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// A rounded rectangle's signed distance, softened over its edge.
const std::string kFragment = R"(
in vec2 vOffset;
in vec4 vShape;  // half width, half depth, corner radius, strength
out vec4 fragColor;
const float kSoftness = )" + std::to_string(kSoftness) + R"(;
void main() {
    vec2 q = abs(vOffset) - (vShape.xy - vec2(vShape.z));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    float alpha = vShape.w * (1.0 - smoothstep(-kSoftness, kSoftness, d));
    if (alpha <= 0.0) discard;
    fragColor = vec4(0.0, 0.0, 0.0, alpha);
}
)";

/// The object's axis on the ground, or `fallback` when it points straight up or down.
Vec3 Flat(Vec3 axis, Vec3 fallback) {
    const Vec3 flat{axis.x, 0, axis.z};
    const float length = std::sqrt(flat.x * flat.x + flat.z * flat.z);
    return length > 1e-3f ? flat * (1.0f / length) : fallback;
}

}  // namespace

ShadowPass::ShadowPass(const Api& api, bool gles)
    : gl(&api), program(api, gles, "Shadow", kVertex, kFragment), viewProjection(program.Uniform("uViewProjection")),
      stream(api, {3, 2, 4}) {}

int ShadowPass::Draw(const Scene& scene, const Mat4& vp) {
    vertices.clear();
    for (GameObject* root : scene.Roots())
        for (ContactShadow* shadow : root->GetComponentsInChildren<ContactShadow>()) {
            if (!shadow->isActiveAndEnabled()) continue;
            const float strength = shadow->Strength();
            if (strength <= 0) continue;
            const Transform& t = shadow->transform();
            const Vec3 at = t.position();
            const Vec3 light = kLightDirection.Normalized();
            const float rest = shadow->height * kSlide / light.y;
            const Vec3 centre{at.x - light.x * rest, shadow->ground + kLift, at.z - light.z * rest};
            const Vec3 right = Flat(t.right(), {1, 0, 0});
            const Vec3 forward{-right.z, 0, right.x};
            const float hx = shadow->size.x * 0.5f, hz = shadow->size.y * 0.5f;
            const float corner = std::clamp(shadow->roundness, 0.0f, 1.0f) * std::min(hx, hz);
            const float ex = hx + kSoftness, ez = hz + kSoftness;
            const Vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
            for (Vec2 c : corners) {
                const Vec3 p = centre + right * (c.x * ex) + forward * (c.y * ez);
                vertices.insert(vertices.end(), {p.x, p.y, p.z, c.x * ex, c.y * ez, hx, hz, corner, strength});
            }
        }
    if (vertices.empty()) return 0;

    program.Use();
    gl->UniformMatrix4fv(viewProjection, 1, GL_FALSE, vp.m);
    stream.DrawBlended(vertices);
    return 1;
}

}  // namespace engine::gl
