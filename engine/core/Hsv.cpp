/*
 * Converts between RGB and HSV by splitting the hue circle into six sectors, each a sixth of the 0
 * to 1 range.
 */
#include "engine/core/Hsv.h"

#include <algorithm>
#include <cmath>

namespace engine {

Hsv Hsv::FromRgb(Rgba c) {
    const float high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
    const float range = high - low;
    Hsv out;
    out.v = high;
    out.s = high > 0 ? range / high : 0;
    if (range <= 0) return out;
    float sector = 0;
    if (high == c.r) sector = (c.g - c.b) / range;
    else if (high == c.g) sector = 2 + (c.b - c.r) / range;
    else sector = 4 + (c.r - c.g) / range;
    out.h = sector / 6;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.083, wrapped to 0.917.
    if (out.h < 0) out.h += 1;
    return out;
}

Rgba Hsv::ToRgb() const {
    Rgba out{v, v, v, 1};
    if (s > 0) {
        const float sector = (h - std::floor(h)) * 6;
        const float f = sector - std::floor(sector);
        const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
        // A tiny negative hue can round up to sector 6, which the modulo sends back to red.
        switch (static_cast<int>(sector) % 6) {
        case 0: out = {v, t, p, 1}; break;
        case 1: out = {q, v, p, 1}; break;
        case 2: out = {p, v, t, 1}; break;
        case 3: out = {p, q, v, 1}; break;
        case 4: out = {t, p, v, 1}; break;
        default: out = {v, p, q, 1}; break;
        }
    }
    return out;
}

}  // namespace engine
