#pragma once

#include <cstdint>

namespace meshx {

/// A semi-sharp edge between two positions (either order): sharpness 0 is smooth, 1 sharp for one
/// subdivision step, fractions between blend, 10 and more sharp at every step. Each step lowers it by
/// one on both halves of the edge.
struct Crease {
    std::int32_t a = 0;  ///< position index
    std::int32_t b = 0;  ///< position index
    float sharpness = 0.0f;
    bool operator==(const Crease&) const = default;
};

/// A position that subdivision keeps in place while its sharpness lasts (same scale as `Crease`).
struct SharpCorner {
    std::int32_t position = 0;
    float sharpness = 0.0f;
    bool operator==(const SharpCorner&) const = default;
};

}  // namespace meshx
