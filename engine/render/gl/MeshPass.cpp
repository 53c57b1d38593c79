#include "engine/render/gl/MeshPass.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/Light.h"

namespace engine::gl {
namespace {

constexpr std::string_view kRimSize = "_RimSize";
constexpr std::string_view kOutlineWidth = "_OutlineWidth";
constexpr std::string_view kOutlineColor = "_OutlineColor";
constexpr std::string_view kFlatRimSize = "_FlatRimSize";
constexpr std::string_view kFlatRimColor = "_FlatRimColor";
constexpr std::string_view kRimColor = "_RimColor";
constexpr std::string_view kLipHeight = "_LipHeight";
constexpr std::string_view kLipColor = "_LipColor";
constexpr std::string_view kEdgeAlpha = "_EdgeAlpha";
constexpr std::string_view kPattern = "_Pattern";
constexpr std::string_view kPatternColor = "_PatternColor";
constexpr std::string_view kPatternScale = "_PatternScale";
// Stands for "no lip": above any mesh.
constexpr float kNoLip = 1e9f;

// The attribute locations must match those in GpuMesh. Position and normal also go through
// untransformed, because the lip and the flat rim are measured in mesh space.
const std::string kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec3 vLocalNormal;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vLocal = aPosition;
    vLocalNormal = aNormal;
    gl_Position = uViewProjection * world;
}
)";

const std::string kFragment = std::string(kFogGlsl) + R"(
uniform vec4 uColor;
uniform vec3 uCameraPosition;
uniform vec3 uLight;
uniform float uRimSize;
uniform vec4 uOutlineColor;
uniform float uOutlineWidth;
uniform vec4 uFlatRimColor;
uniform float uFlatRimSize;
uniform vec4 uLipColor;
uniform float uLipHeight;
uniform float uEdgeAlpha;
uniform float uPattern;
uniform vec4 uPatternColor;
uniform float uPatternScale;
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec3 vLocalNormal;
out vec4 fragColor;
// Width of the flat rim at a size of 1, in mesh units: a unit cube's top face is 1 across.
const float kFlatRimWidth = 0.16;
// The outline's widest band of the silhouette, reached at a width of 5 (a filled glass).
const float kOutlineBandPerWidth = 0.07;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = uCameraPosition - vWorld;
    float distance = length(toEye);
    vec3 v = toEye / max(distance, 1e-5);
    float d = dot(n, uLight);
    float tone = d > 0.55 ? 1.0 : (d > 0.05 ? 0.82 : 0.66);
    vec3 base = uColor.rgb;
    // Patterns lie in world space, so neighbouring pieces line up and a scaled piece keeps square cells;
    // the half-cell offset keeps cell borders off the faces of unit-aligned boxes.
    if (uPattern > 0.0) {
        vec3 cell = floor(vWorld * uPatternScale + 0.5);
        float pick = uPattern < 1.5 ? mod(cell.x + cell.y + cell.z, 2.0)
                                    : step(0.5, fract((vWorld.x + vWorld.y + vWorld.z) * uPatternScale));
        base = mix(base, uPatternColor.rgb, pick);
    }
    vec3 c = base * tone;
    float grazing = 1.0 - max(dot(n, v), 0.0);
    if (uRimSize > 0.0) c += vec3(0.3) * smoothstep(1.0 - uRimSize, 1.0 - uRimSize + 0.08, grazing);
    if (uOutlineWidth > 0.0) {
        float band = min(uOutlineWidth, 5.0) * kOutlineBandPerWidth;
        c = mix(c, uOutlineColor.rgb, smoothstep(1.0 - band, 1.0 - band + 0.05, grazing));
    }
    float alpha = uColor.a;
    // A see-through wall is seen edge-on at the silhouette, so it is denser there, as glass is.
    if (uEdgeAlpha >= 0.0) alpha = mix(alpha, uEdgeAlpha, grazing * grazing);
    // A lip round the top of a cup: the material's colour band above a height in mesh space, opaque.
    if (vLocal.y > uLipHeight) {
        c = uLipColor.rgb * tone;
        alpha = 1.0;
    }
    // In mesh space, so the border keeps to the top face's edges whatever the camera sees of it.
    if (uFlatRimSize > 0.0 && vLocalNormal.y > 0.5) {
        float edge = max(abs(vLocal.x), abs(vLocal.z));
        if (edge > 0.5 - min(kFlatRimWidth * uFlatRimSize, 0.5)) c = uFlatRimColor.rgb;
    }
    fragColor = vec4(ApplyFog(c, distance), alpha);
}
)";

// One renderer to draw this frame. The pointers borrow from the scene, so an item must not outlive
// the Draw that gathered it.
struct DrawItem {
    const MeshRenderer* renderer;
    // Looked up once while gathering: each is a search of the object's components.
    const std::shared_ptr<const TriangleMesh>* mesh;
    const Material* material;
    Rgba color;
    float distance;  // from the camera, for sorting see-through objects
};

/// The inverse transpose of the upper 3 x 3 of `m`, column-major, so normals stay normal under scaling.
void NormalMatrix(const Mat4& m, float out[9]) {
    // The swapped indices do the transposing: out[1], column 0 and row 1, reads inv.m[4], which is
    // row 0 and column 1 of the inverse.
    const Mat4 inv = m.Inverse();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[c * 3 + r] = inv.m[r * 4 + c];
}

Rgba Multiply(Rgba a, Rgba b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

MeshPass::MeshPass(const Api& api, bool gles)
    : gl(&api), program(api, gles, "Toon", kVertex, kFragment), fog(program), model(program.Uniform("uModel")),
      normalMatrix(program.Uniform("uNormalMatrix")), viewProjection(program.Uniform("uViewProjection")),
      cameraPosition(program.Uniform("uCameraPosition")), light(program.Uniform("uLight")),
      color(program.Uniform("uColor")), rimSize(program.Uniform("uRimSize")),
      outlineColor(program.Uniform("uOutlineColor")), outlineWidth(program.Uniform("uOutlineWidth")),
      flatRimColor(program.Uniform("uFlatRimColor")), flatRimSize(program.Uniform("uFlatRimSize")),
      lipColor(program.Uniform("uLipColor")), lipHeight(program.Uniform("uLipHeight")),
      edgeAlpha(program.Uniform("uEdgeAlpha")), pattern(program.Uniform("uPattern")),
      patternColor(program.Uniform("uPatternColor")), patternScale(program.Uniform("uPatternScale")) {}

int MeshPass::Draw(const Scene& scene, const Camera& camera, const RenderSettings& settings,
                   const std::function<int()>& betweenSolidAndSeeThrough) {
    const Vec3 eye = camera.transform().position();
    std::vector<DrawItem> opaque, seeThrough;
    for (GameObject* root : scene.Roots())
        for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
            if (!r->isActiveAndEnabled()) continue;
            const std::shared_ptr<const TriangleMesh>& mesh = r->mesh();
            if (!mesh) continue;
            const Material* material = r->renderMaterial();
            const Rgba c = Multiply(material ? material->color() : Rgba{1, 1, 1, 1}, r->tint);
            if (c.a <= 0) continue;
            const DrawItem item{r, &mesh, material, c, Vec3::Distance(eye, r->transform().position())};
            (c.a < 1 ? seeThrough : opaque).push_back(item);
        }
    // Near opaque objects first, so the depth test spares the shading of what they hide.
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
    std::stable_sort(seeThrough.begin(), seeThrough.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

    program.Use();
    fog.Set(*gl, settings);
    const Mat4 vp = camera.projectionMatrix() * camera.worldToCameraMatrix();
    gl->UniformMatrix4fv(viewProjection, 1, GL_FALSE, vp.m);
    gl->Uniform3f(cameraPosition, eye.x, eye.y, eye.z);
    const Vec3 l = kLightDirection.Normalized();
    gl->Uniform3f(light, l.x, l.y, l.z);
    gl->Enable(GL_DEPTH_TEST);
    gl->DepthFunc(GL_LESS);
    // The camera's mirror into GL's view space turns outward faces clockwise on screen.
    gl->Enable(GL_CULL_FACE);
    gl->FrontFace(GL_CW);
    gl->CullFace(GL_BACK);

    auto drawAll = [&](const std::vector<DrawItem>& items) {
        for (const DrawItem& item : items) {
            const MeshRenderer& r = *item.renderer;
            const Material* material = item.material;
            const Mat4 m = r.localToWorldMatrix();
            float n[9];
            NormalMatrix(m, n);
            gl->UniformMatrix4fv(model, 1, GL_FALSE, m.m);
            gl->UniformMatrix3fv(normalMatrix, 1, GL_FALSE, n);
            gl->Uniform4f(color, item.color.r, item.color.g, item.color.b, item.color.a);
            gl->Uniform1f(rimSize, material ? material->GetFloat(kRimSize) : 0.0f);
            const Rgba outline = material ? material->GetColor(kOutlineColor) : Rgba{1, 1, 1, 1};
            gl->Uniform4f(outlineColor, outline.r, outline.g, outline.b, outline.a);
            gl->Uniform1f(outlineWidth, material ? material->GetFloat(kOutlineWidth) : 0.0f);
            const float flatRim = material ? material->GetFloat(kFlatRimSize) : 0.0f;
            gl->Uniform1f(flatRimSize, flatRim);
            if (flatRim > 0) {
                const Rgba rim = material->GetColor(material->HasColor(kFlatRimColor) ? kFlatRimColor : kRimColor);
                gl->Uniform4f(flatRimColor, rim.r, rim.g, rim.b, rim.a);
            }
            const bool lip = material && material->HasFloat(kLipHeight);
            gl->Uniform1f(lipHeight, lip ? material->GetFloat(kLipHeight) : kNoLip);
            if (lip) {
                const Rgba c = material->GetColor(kLipColor);
                gl->Uniform4f(lipColor, c.r, c.g, c.b, c.a);
            }
            gl->Uniform1f(edgeAlpha, material && material->HasFloat(kEdgeAlpha) ? material->GetFloat(kEdgeAlpha) : -1.0f);
            const float kind = material ? material->GetFloat(kPattern) : 0.0f;
            gl->Uniform1f(pattern, kind);
            if (kind > 0) {
                const Rgba p = material->GetColor(kPatternColor);
                gl->Uniform4f(patternColor, p.r, p.g, p.b, p.a);
                gl->Uniform1f(patternScale, material->GetFloat(kPatternScale));
            }
            uploaded.Get(*item.mesh, [this](const TriangleMesh& mesh) { return GpuMesh(*gl, mesh); }).Draw();
        }
    };
    gl->Disable(GL_BLEND);
    gl->DepthMask(GL_TRUE);
    drawAll(opaque);
    const int between = betweenSolidAndSeeThrough ? betweenSolidAndSeeThrough() : 0;
    if (between > 0) {
        // The pass between used its own program and state.
        program.Use();
        gl->Enable(GL_CULL_FACE);
    }
    gl->Enable(GL_BLEND);
    gl->BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl->DepthMask(GL_FALSE);
    drawAll(seeThrough);
    gl->DepthMask(GL_TRUE);
    gl->Disable(GL_CULL_FACE);
    gl->BindVertexArray(0);
    return static_cast<int>(opaque.size() + seeThrough.size()) + between;
}

}  // namespace engine::gl
