#pragma once
// A picture for UI images. Sprites are painted by our own code from small parameter files, so the
// repository holds no image files:
//
//   content/Canvas/levelCompleted.sprite.json:
//   { "size": [96, 96], "radius": 22, "fill": "#47c76a", "border": "#2b8a45", "borderWidth": 5,
//     "glyph": { "shape": "check", "color": "#ffffff", "rect": [0.58, 0.58, 0.36, 0.36] } }
//
// Glyph shapes: "check", "hand" (pointing up), "spikes", "diamond", "checker"; a glyph may have an
// "outline" colour of "outlineWidth" pixels round it.
// "size" is in pixels; "radius" rounds the corners ([w/2, h/2] and more make a pill or a disc); the border
// is drawn inside the edge; the glyph is placed by a rectangle in fractions of the sprite.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class ResourceStore;

struct Sprite {
    std::string name;    ///< the last part of its resource path
    int width = 0;       ///< pixels
    int height = 0;      ///< pixels
    /// width x height RGBA pixels of 8 bits each, not premultiplied, rows from the bottom up.
    std::vector<uint8_t> pixels;
    /// Pixels at each edge that keep their shape when the sprite is drawn at another size (its rounded
    /// corners); only the middle stretches. 0 stretches the whole sprite.
    int corner = 0;

    /// Makes Sprite loadable from "<path>.sprite.json".
    static void RegisterKind(ResourceStore& store);
};

}  // namespace engine
