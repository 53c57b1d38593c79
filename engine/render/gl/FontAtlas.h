#pragma once
// Glyphs of one TrueType font, rasterised on demand, one face per pixel size. Each face keeps its glyphs
// in an 8-bit coverage image (rows from the top down) that grows as new glyphs arrive; its version
// counts the changes so the renderer knows when to upload it again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine::gl {

/// One glyph's place: its bitmap box relative to the pen on the baseline (pixels, y up) and its
/// rectangle in the atlas (pixels, y down).
struct Glyph {
    int left = 0, top = 0;           ///< bitmap's top-left corner from the pen
    int width = 0, height = 0;       ///< bitmap size; zero for a blank such as a space
    int atlasX = 0, atlasY = 0;
    float advance = 0;               ///< pen movement, pixels
};

class FontAtlas {
public:
    static constexpr int kAtlasWidth = 1024;
    /// The UI's font.
    static constexpr const char* kDefaultFile = POURBALL_FONT_FILE;

    /// One pixel size of the font.
    class Face {
    public:
        int size() const { return pixelSize; }
        float ascent() const { return ascender; }    ///< above the baseline, pixels
        float descent() const { return descender; }  ///< below the baseline, pixels (negative)
        /// Rasterises the glyph the first time it is asked for.
        const Glyph& GlyphFor(uint32_t codepoint);
        float Kerning(uint32_t left, uint32_t right) const;

        int atlasWidth() const { return kAtlasWidth; }
        int atlasHeight() const { return height; }
        const std::vector<uint8_t>& coverage() const { return pixels; }
        uint64_t version() const { return changes; }

    private:
        friend class FontAtlas;
        Face(const FontAtlas& font, int size);

        const FontAtlas* owner;
        int pixelSize;
        float scale, ascender, descender;
        std::unordered_map<uint32_t, Glyph> glyphs;
        int height = 64;
        std::vector<uint8_t> pixels;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;  // the row glyphs are being packed into
        uint64_t changes = 1;
    };

    /// The largest fonts, with many scripts, are some 20 MiB.
    static constexpr size_t kMaxFileBytes = size_t{32} << 20;
    /// Reads a TrueType file; throws std::runtime_error naming the file and the fault when it is no
    /// regular file, is longer than kMaxFileBytes, cannot be read or is no font.
    static std::unique_ptr<FontAtlas> FromFile(const std::filesystem::path& file);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// The face of `pixelSize` (the font's em square in pixels), made on first use.
    Face& FaceFor(int pixelSize);

private:
    struct Info;
    FontAtlas(std::vector<unsigned char> data, std::unique_ptr<Info> info);

    std::vector<unsigned char> fileData;  // stb_truetype reads the font in place
    std::unique_ptr<Info> info;
    std::map<int, std::unique_ptr<Face>> faces;
};

}  // namespace engine::gl
