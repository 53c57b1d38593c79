#pragma once
// Colours in hue, saturation and value, each 0 to 1, as colour tools give them.
#include "engine/core/Math.h"

namespace engine {

struct Hsv {
    float h = 0, s = 0, v = 0;

    /// Hue from the largest component, 0 for greys; alpha is dropped.
    static Hsv FromRgb(Rgba colour);
    /// Back to an opaque colour, unclamped: a value above 1 gives components above 1.
    Rgba ToRgb() const;
};

}  // namespace engine
