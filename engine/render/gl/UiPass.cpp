#include "engine/render/gl/UiPass.h"

#include <algorithm>
#include <exception>
#include <fmt/format.h>
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/render/gl/TextLayout.h"

namespace engine::gl {
namespace {

// Positions are measured from the lower left corner: on a screen 800 wide, x = 200 becomes 0.25 x
// 2 - 1 = -0.5.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace

UiPass::UiPass(const Api& api, bool gles, std::filesystem::path fontFile)
    : gl(&api), program(api, gles, "Ui", kVertex, kFragment), screenSize(program.Uniform("uScreenSize")),
      sampler(program.Uniform("uTexture")), stream(api, {2, 2, 4}), white(api), fontPath(std::move(fontFile)) {
    // Images without a usable sprite sample this single texel, so the shared shader yields their
    // plain colour.
    const uint8_t opaqueWhite[4] = {255, 255, 255, 255};
    white.Upload(1, 1, opaqueWhite);
}

int UiPass::Draw(World& world, int width, int height) {
    draws = 0;
    const UiSystem* ui = world.GetSystem<UiSystem>();
    if (!ui) return 0;
    program.Use();
    gl->Uniform2f(screenSize, static_cast<float>(width), static_cast<float>(height));
    gl->Uniform1i(sampler, 0);
    gl->ActiveTexture(GL_TEXTURE0);
    gl->Disable(GL_DEPTH_TEST);
    gl->Disable(GL_CULL_FACE);
    gl->Enable(GL_BLEND);
    gl->BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    stream.Bind();
    // The binding may have changed since the last frame. No generated texture is named 0, so the
    // first UseTexture binds.
    boundTexture = 0;
    for (Canvas* canvas : ui->Canvases())
        for (const Canvas::Item& item : canvas->Items()) DrawItem(world, item);
    Flush();
    gl->BindVertexArray(0);
    // After the last Flush no waiting quad needs a sprite's texture any more.
    sprites.Sweep();
    return draws;
}

void UiPass::DrawItem(World& world, const Canvas::Item& item) {
    const Rgba color = item.graphic->color();
    if (color.a <= 0) return;
    if (auto* image = dynamic_cast<Image*>(item.graphic)) {
        if (image->sprite && image->sprite->width > 0 && image->sprite->height > 0) {
            const Texture& t = sprites.Get(image->sprite, [this](const Sprite& s) {
                ReleaseBinding();
                Texture texture(*gl);
                texture.Upload(s.width, s.height, s.pixels.data());
                return texture;
            });
            UseTexture(t.id());
        } else {
            UseTexture(white.id());
        }
        // Sprite rows run from the bottom up, so v grows with y.
        if (image->sprite && image->sprite->corner > 0) SlicedQuads(item.toCanvas, item.rect, *image->sprite, color);
        else Quad(item.toCanvas, item.rect, {0, 0}, {1, 1}, color);
    } else if (auto* text = dynamic_cast<Text*>(item.graphic)) {
        if (fontFailed) return;
        if (!font) {
            try {
                font = FontAtlas::FromFile(fontPath);
            } catch (const std::exception& e) {
                fontFailed = true;
                world.log().Error("render", fmt::format("{}; texts are not drawn", e.what()));
                return;
            }
        }
        const std::vector<PlacedGlyph> glyphs = LayoutText(*font, text->runs(), text->alignment, item.rect);
        // The outline: each glyph stamped in eight directions round its place, under the glyph itself.
        if (text->outlineWidth > 0) {
            const Rgba outline{text->outlineColor.r, text->outlineColor.g, text->outlineColor.b, text->outlineColor.a * color.a};
            const float w = text->outlineWidth, d = w * 0.7071f;
            const Vec2 offsets[8] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
            for (const PlacedGlyph& g : glyphs) {
                UseTexture(FaceTextureFor(*g.face).id());
                for (Vec2 o : offsets)
                    Quad(item.toCanvas, {g.quad.x + o.x, g.quad.y + o.y, g.quad.width, g.quad.height}, {g.u0, g.v1},
                         {g.u1, g.v0}, outline);
            }
        }
        for (const PlacedGlyph& g : glyphs) {
            UseTexture(FaceTextureFor(*g.face).id());
            // The atlas's rows run from the top down: its v0 belongs at the quad's top.
            Quad(item.toCanvas, g.quad, {g.u0, g.v1}, {g.u1, g.v0}, color);
        }
    }
}

const Texture& UiPass::FaceTextureFor(FontAtlas::Face& face) {
    auto it = faceTextures.find(&face);
    if (it == faceTextures.end()) {
        ReleaseBinding();
        it = faceTextures.emplace(&face, FaceTexture{Texture(*gl), 0}).first;
    }
    FaceTexture& ft = it->second;
    if (ft.version != face.version()) {
        // Quads waiting in the batch were placed in the old atlas: they go out first (ReleaseBinding).
        ReleaseBinding();
        ft.texture.UploadCoverage(face.atlasWidth(), face.atlasHeight(), face.coverage().data());
        ft.version = face.version();
    }
    return ft.texture;
}

void UiPass::ReleaseBinding() {
    Flush();
    boundTexture = 0;
}

void UiPass::UseTexture(GLuint texture) {
    if (texture == boundTexture) return;
    // The flush comes before the bind because the waiting quads belong to the previous texture.
    Flush();
    gl->BindTexture(GL_TEXTURE_2D, texture);
    boundTexture = texture;
}

// uvMin goes to the corner at rect.x, rect.y and uvMax to the opposite one. Each corner is
// transformed by itself, so rotated items keep their shape, and the quad becomes two triangles
// sharing the diagonal from p00 to p11.
void UiPass::Quad(const Mat4& toCanvas, const Rect& rect, Vec2 uvMin, Vec2 uvMax, Rgba c) {
    const Vec3 p00 = toCanvas.MultiplyPoint({rect.x, rect.y, 0});
    const Vec3 p10 = toCanvas.MultiplyPoint({rect.xMax(), rect.y, 0});
    const Vec3 p11 = toCanvas.MultiplyPoint({rect.xMax(), rect.yMax(), 0});
    const Vec3 p01 = toCanvas.MultiplyPoint({rect.x, rect.yMax(), 0});
    auto vertex = [&](Vec3 p, float u, float v) { vertices.insert(vertices.end(), {p.x, p.y, u, v, c.r, c.g, c.b, c.a}); };
    vertex(p00, uvMin.x, uvMin.y);
    vertex(p10, uvMax.x, uvMin.y);
    vertex(p11, uvMax.x, uvMax.y);
    vertex(p00, uvMin.x, uvMin.y);
    vertex(p11, uvMax.x, uvMax.y);
    vertex(p01, uvMin.x, uvMax.y);
}

void UiPass::SlicedQuads(const Mat4& toCanvas, const Rect& rect, const Sprite& sprite, Rgba c) {
    const float w = static_cast<float>(sprite.width), h = static_cast<float>(sprite.height);
    const float corner = static_cast<float>(sprite.corner);
    // The corners keep their shape at the scale that fits the sprite into the rectangle.
    const float scale = std::min(rect.width / w, rect.height / h);
    const float cx = std::min(corner * scale, rect.width / 2), cy = std::min(corner * scale, rect.height / 2);
    const float xs[4] = {rect.x, rect.x + cx, rect.xMax() - cx, rect.xMax()};
    const float ys[4] = {rect.y, rect.y + cy, rect.yMax() - cy, rect.yMax()};
    const float us[4] = {0, corner / w, 1 - corner / w, 1};
    const float vs[4] = {0, corner / h, 1 - corner / h, 1};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            Quad(toCanvas, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, c);
        }
}

void UiPass::Flush() {
    // An empty batch counts as no draw call, so callers may flush without checking.
    if (vertices.empty()) return;
    stream.Draw(vertices);
    vertices.clear();
    ++draws;
}

}  // namespace engine::gl
