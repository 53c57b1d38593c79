#pragma once
// A rendered picture in memory, and its PNG file.
#include <cstdint>
#include <filesystem>
#include <vector>
#include "engine/core/Math.h"

namespace engine::gl {

struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  ///< four bytes a pixel, rows from the top down

    /// The pixel at column x, row y counted from the top, as 0..1 colours.
    Rgba At(int x, int y) const;
    /// Writes an RGB PNG; throws std::runtime_error naming the file when it cannot be written.
    void WritePng(const std::filesystem::path& file) const;
};

}  // namespace engine::gl
