#include "engine/render/gl/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <fmt/format.h>
#include <stb_truetype.h>
#include "engine/core/FileRead.h"

namespace engine::gl {
namespace {

// Space between glyphs, so that linear filtering never picks up a neighbour.
constexpr int kPadding = 1;

}  // namespace

struct FontAtlas::Info {
    stbtt_fontinfo font{};
};

FontAtlas::FontAtlas(std::vector<unsigned char> data, std::unique_ptr<Info> fontInfo)
    : fileData(std::move(data)), info(std::move(fontInfo)) {}

// Defined here, where Info is complete, because the unique_ptr has to be able to delete it.
FontAtlas::~FontAtlas() = default;

std::unique_ptr<FontAtlas> FontAtlas::FromFile(const std::filesystem::path& file) {
    const std::string bytes = ReadWholeFile(file, kMaxFileBytes, "a font file");
    std::vector<unsigned char> data(bytes.begin(), bytes.end());
    auto fontInfo = std::make_unique<Info>();
    const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (data.empty() || offset < 0 || !stbtt_InitFont(&fontInfo->font, data.data(), offset))
        throw std::runtime_error(fmt::format("{}: not a TrueType font", file.string()));
    // The font info points into the data, whose heap block moves along with the vector.
    return std::unique_ptr<FontAtlas>(new FontAtlas(std::move(data), std::move(fontInfo)));
}

FontAtlas::Face& FontAtlas::FaceFor(int pixelSize) {
    pixelSize = std::max(pixelSize, 1);
    // Creates an empty slot for a new size, filled just below. Sizes under 1 share the face of
    // size 1.
    auto& face = faces[pixelSize];
    if (!face) face.reset(new Face(*this, pixelSize));
    return *face;
}

FontAtlas::Face::Face(const FontAtlas& font, int size)
    : owner(&font), pixelSize(size), pixels(static_cast<size_t>(kAtlasWidth * height)) {
    const stbtt_fontinfo& f = owner->info->font;
    // Font units to pixels: with 2048 units per em and size 32 the scale is 1/64, so an ascent of
    // 1536 becomes 24.
    scale = stbtt_ScaleForMappingEmToPixels(&f, static_cast<float>(size));
    int a = 0, d = 0, gap = 0;
    stbtt_GetFontVMetrics(&f, &a, &d, &gap);
    ascender = static_cast<float>(a) * scale;
    descender = static_cast<float>(d) * scale;
}

float FontAtlas::Face::Kerning(uint32_t left, uint32_t right) const {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&owner->info->font, static_cast<int>(left),
                                                            static_cast<int>(right))) * scale;
}

const Glyph& FontAtlas::Face::GlyphFor(uint32_t codepoint) {
    if (auto it = glyphs.find(codepoint); it != glyphs.end()) return it->second;
    const stbtt_fontinfo& f = owner->info->font;
    const int cp = static_cast<int>(codepoint);
    Glyph g;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&f, cp, &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&f, cp, scale, scale, &x0, &y0, &x1, &y1);
    g.left = x0;
    g.top = -y0;  // stb_truetype's boxes grow downwards from the baseline
    // Clipped to what a row can hold; otherwise starting a new shelf could never make room.
    g.width = std::min(x1 - x0, kAtlasWidth - 2 * kPadding);
    g.height = y1 - y0;
    // A space has no pixels: it takes no room in the atlas but is still cached for its advance.
    if (g.width > 0 && g.height > 0) {
        // Glyphs fill a shelf from left to right; when one no longer fits, a new shelf starts
        // below the tallest glyph of the current one.
        if (shelfX + g.width + kPadding > kAtlasWidth) {
            shelfY += shelfHeight + kPadding;
            shelfX = 0;
            shelfHeight = 0;
        }
        // The width is fixed, so growing keeps atlasX and atlasY valid, but texture coordinates
        // divided by the old height go stale.
        while (shelfY + g.height + kPadding > height) {
            height *= 2;
            pixels.resize(static_cast<size_t>(kAtlasWidth * height));  // rows from the top: old ones stay put
        }
        g.atlasX = shelfX + kPadding;
        g.atlasY = shelfY + kPadding;
        stbtt_MakeCodepointBitmap(&f, &pixels[static_cast<size_t>(g.atlasY * kAtlasWidth + g.atlasX)], g.width,
                                  g.height, kAtlasWidth, scale, scale, cp);
        shelfX += g.width + kPadding;
        shelfHeight = std::max(shelfHeight, g.height + kPadding);
        // Rises only when pixels were written, so an unchanged count means an earlier copy of the
        // bitmap is still current.
        ++changes;
    }
    return glyphs.emplace(codepoint, g).first->second;
}

}  // namespace engine::gl
