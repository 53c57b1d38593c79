#pragma once
// The game's icon, painted by code at any size: a ball over a glass with its pour, on a sky tile.
// The window uses it, and the install paints the PNG files desktops show.
#include <cstdint>
#include <vector>

namespace pourball {

struct IconPixels {
    int size = 0;               ///< width and height in pixels
    std::vector<uint8_t> rgba;  ///< four bytes a pixel, rows from the top down, alpha not premultiplied
};

/// Paints the icon at `size` x `size` pixels (size at least 1), smoothed by 4 x 4 samples a pixel.
IconPixels PaintAppIcon(int size);

}  // namespace pourball
