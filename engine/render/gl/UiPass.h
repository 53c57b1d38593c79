#pragma once
// The UI pass: every canvas in draw order, and in each its graphics in hierarchy order: images as their
// sprite (or plain colour) over their rectangle, rounded corners kept round, texts through the font atlas, all tinted by
// their colour with its alpha. Quads are batched until the texture changes.
#include <filesystem>
#include <map>
#include <memory>
#include <vector>
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprite.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/Texture.h"
#include "engine/render/gl/VertexStream.h"
#include "engine/render/gl/WeakCache.h"

namespace engine::gl {

class UiPass {
public:
    UiPass(const Api& gl, bool gles, std::filesystem::path fontFile = FontAtlas::kDefaultFile);
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    /// Draws over a target of width x height pixels and returns the number of draw calls.
    int Draw(World& world, int width, int height);

private:
    struct FaceTexture {
        Texture texture;
        uint64_t version = 0;
    };
    void DrawItem(World& world, const Canvas::Item& item);
    /// The corners of `rect` carried through `toCanvas`, with texture coordinates at its lower-left and
    /// upper-right corners.
    void Quad(const Mat4& toCanvas, const Rect& rect, Vec2 uvMin, Vec2 uvMax, Rgba color);
    /// A sprite over `rect` in nine pieces: its corners at one scale, its edges and middle stretched.
    void SlicedQuads(const Mat4& toCanvas, const Rect& rect, const Sprite& sprite, Rgba color);
    void UseTexture(GLuint texture);
    /// Draws the batch, before a texture is made or changed (which binds it in place of the batch's).
    void ReleaseBinding();
    const Texture& FaceTextureFor(FontAtlas::Face& face);
    void Flush();

    const Api* gl;
    ShaderProgram program;
    GLint screenSize, sampler;
    VertexStream stream;  // canvas position, texture coordinate, colour
    Texture white;
    WeakCache<Sprite, Texture> sprites;
    std::filesystem::path fontPath;
    std::unique_ptr<FontAtlas> font;
    bool fontFailed = false;  // said once in the log; texts are skipped from then on
    std::map<const FontAtlas::Face*, FaceTexture> faceTextures;
    GLuint boundTexture = 0;
    std::vector<float> vertices;
    int draws = 0;
};

}  // namespace engine::gl
