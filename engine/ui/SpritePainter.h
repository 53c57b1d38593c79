#pragma once
// Paints a sprite from its parameters: a rounded rectangle with an inner border and an optional glyph
// (with an outline of its own), edges anti-aliased by their distance from each pixel's centre.
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"

namespace engine {

/// A check mark; a hand pointing up; three spikes; a diamond; a checkerboard of 4 x 4 squares; light
/// rays from the middle of the glyph's rectangle, fading outwards.
enum class SpriteGlyph { None, Check, Hand, Spikes, Diamond, Checker, Rays };

struct SpriteRecipe {
    int width = 64;
    int height = 64;
    float radius = 0;       ///< corner radius in pixels
    Rgba fill{1, 1, 1, 1};
    Rgba border{0, 0, 0, 0};
    float borderWidth = 0;  ///< pixels, inside the edge
    SpriteGlyph glyph = SpriteGlyph::None;
    Rgba glyphColor{1, 1, 1, 1};
    Rgba glyphOutline{0, 0, 0, 0};
    float glyphOutlineWidth = 0;  ///< pixels, round the outside of the glyph
    Rect glyphRect{0.2f, 0.2f, 0.6f, 0.6f};  ///< fractions of the sprite
};

Sprite PaintSprite(const SpriteRecipe& recipe);

}  // namespace engine
