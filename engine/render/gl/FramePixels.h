#pragma once
// A rendered picture in memory, and its PNG encoding.
#include <cstdint>
#include <vector>
#include "engine/core/Math.h"

namespace engine::gl {

struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  ///< four bytes a pixel, rows from the top down

    /// The pixel at column x, row y counted from the top, as 0..1 colours.
    Rgba At(int x, int y) const;
    /// The picture as an RGB PNG file's bytes; throws std::runtime_error for an empty picture.
    std::vector<char> EncodePng() const;
};

}  // namespace engine::gl
