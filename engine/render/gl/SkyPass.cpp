/*
 * Fills the target by drawing one oversized triangle whose corners come from gl_VertexID, with no
 * vertex buffer behind it.
 */
#include "engine/render/gl/SkyPass.h"

namespace engine::gl {
namespace {

// One triangle over the whole target, made from the vertex number.
constexpr const char* kVertex = R"(
out float vHeight;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vHeight = p.y;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Vertex numbers 0, 1 and 2 give p = (0, 0), (2, 0) and (0, 2), so vHeight runs from 0 at the
// bottom edge to 1 at the top edge of the visible part.
constexpr const char* kFragment = R"(
uniform vec4 uBottom;
uniform vec4 uTop;
in float vHeight;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(uBottom.rgb, uTop.rgb, clamp(vHeight, 0.0, 1.0)), 1.0);
}
)";

}  // namespace

SkyPass::SkyPass(const Api& api, bool gles)
    : gl(&api), program(api, gles, "Sky", kVertex, kFragment), bottomLocation(program.Uniform("uBottom")),
      topLocation(program.Uniform("uTop")) {
    api.GenVertexArrays(1, &emptyVertexArray);
}

SkyPass::~SkyPass() { gl->DeleteVertexArrays(1, &emptyVertexArray); }

void SkyPass::Draw(const RenderSettings& settings) const {
    const Rgba bottom = settings.skyBottomColor(), top = settings.skyTopColor();
    // With the depth test off nothing is written to the depth buffer either, so the sky cannot
    // hide what is drawn later.
    gl->Disable(GL_DEPTH_TEST);
    gl->Disable(GL_BLEND);
    gl->Disable(GL_CULL_FACE);
    program.Use();
    gl->Uniform4f(bottomLocation, bottom.r, bottom.g, bottom.b, bottom.a);
    gl->Uniform4f(topLocation, top.r, top.g, top.b, top.a);
    gl->BindVertexArray(emptyVertexArray);
    gl->DrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace engine::gl
