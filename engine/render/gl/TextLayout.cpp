/*
 * Turns runs of UTF-8 text into glyph quads on one line. LayoutText goes over the runs twice: the
 * first pass decodes them and adds up the width and the line's extents, the second walks a pen
 * from the aligned start and emits quads. Both passes must add the same advances and kerning, or
 * centred and right-aligned lines shift.
 */
#include "engine/render/gl/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;

struct Column {
    int x;  // 0 left, 1 centre, 2 right
    int y;  // 0 upper, 1 middle, 2 lower
};

// Relies on TextAnchor listing its values row by row, left to right from the top: 5 gives x = 2, y
// = 1, which is right and middle.
Column ColumnOf(TextAnchor a) {
    const int i = static_cast<int>(a);
    return {i % 3, i / 3};
}

}  // namespace

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        // A stray continuation byte, or a lead byte whose sequence is cut off by the end of the
        // text, costs one replacement and one byte. For ASCII the added 1 keeps the length test
        // false.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits, then each continuation byte adds six: E2 82 AC gives
        // 0x2, 0x82 and at last 0x20AC.
        uint32_t cp = extra == 0 ? lead : lead & (0x3Fu >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3Fu);
        }
        if (!ok) {
            out.push_back(kReplacement);
            // Only the lead byte is skipped, so a valid character that broke the sequence is still
            // decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::vector<PlacedGlyph> LayoutText(FontAtlas& font, const std::vector<TextRun>& runs, TextAnchor alignment,
                                    const Rect& rect) {
    struct Piece {
        FontAtlas::Face* face;
        std::vector<uint32_t> codepoints;
    };
    std::vector<Piece> pieces;
    float ascent = 0, descent = 0, width = 0;
    for (const TextRun& run : runs) {
        FontAtlas::Face& face = font.FaceFor(run.size);
        Piece piece{&face, DecodeUtf8(run.text)};
        ascent = std::max(ascent, face.ascent());
        descent = std::min(descent, face.descent());
        for (size_t i = 0; i < piece.codepoints.size(); ++i) {
            width += face.GlyphFor(piece.codepoints[i]).advance;
            if (i + 1 < piece.codepoints.size()) width += face.Kerning(piece.codepoints[i], piece.codepoints[i + 1]);
        }
        pieces.push_back(std::move(piece));
    }

    const Column column = ColumnOf(alignment);
    float pen = column.x == 0 ? rect.x : column.x == 1 ? rect.x + (rect.width - width) / 2 : rect.xMax() - width;
    // Descent counts as negative below the baseline. With ascent 16, descent -4 and a rectangle
    // from 0 to 40 the baseline is 24 for upper, 14 for middle and 4 for lower.
    const float baseline = std::round(column.y == 0   ? rect.yMax() - ascent
                                      : column.y == 1 ? rect.y + (rect.height - ascent - descent) / 2
                                                      : rect.y - descent);
    std::vector<PlacedGlyph> out;
    for (const Piece& piece : pieces) {
        FontAtlas::Face& face = *piece.face;
        for (size_t i = 0; i < piece.codepoints.size(); ++i) {
            const Glyph& g = face.GlyphFor(piece.codepoints[i]);
            if (g.width > 0 && g.height > 0) {
                // Only the drawn position is rounded; the pen keeps its fraction, so errors do not
                // add up: advances of 7.4 from 0 put glyphs at 0, 7 and 15.
                const float x = std::round(pen) + static_cast<float>(g.left);
                const float top = baseline + static_cast<float>(g.top);
                const float w = static_cast<float>(face.atlasWidth());
                const float h = static_cast<float>(face.atlasHeight());
                out.push_back({&face,
                               {x, top - static_cast<float>(g.height), static_cast<float>(g.width), static_cast<float>(g.height)},
                               static_cast<float>(g.atlasX) / w, static_cast<float>(g.atlasY) / h,
                               static_cast<float>(g.atlasX + g.width) / w, static_cast<float>(g.atlasY + g.height) / h});
            }
            pen += g.advance;
            if (i + 1 < piece.codepoints.size()) pen += face.Kerning(piece.codepoints[i], piece.codepoints[i + 1]);
        }
    }
    return out;
}

}  // namespace engine::gl
