#pragma once
// Places the glyphs of a UI text on one line in its rectangle: the runs follow each other on a shared
// baseline, each at its own size, and the line is aligned in the rectangle as a whole.
#include <vector>
#include "engine/ui/Rect.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/render/gl/FontAtlas.h"

namespace engine::gl {

/// One glyph to draw: its quad in the rectangle's space (y up) and its texture coordinates in the atlas
/// of its face (u right, v down, 0 to 1).
struct PlacedGlyph {
    FontAtlas::Face* face = nullptr;
    Rect quad;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< at the quad's top-left and bottom-right corners
};

/// The glyphs of `runs` aligned by `alignment` in `rect`, in reading order. Blanks get no glyph.
std::vector<PlacedGlyph> LayoutText(FontAtlas& font, const std::vector<TextRun>& runs, TextAnchor alignment,
                                    const Rect& rect);

/// The code points of UTF-8 `text`; a malformed sequence gives U+FFFD and decoding goes on after it.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

}  // namespace engine::gl
