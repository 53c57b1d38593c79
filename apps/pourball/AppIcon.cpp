/*
 * Paints the icon by asking, for sample points in a unit square, what colour lies there. Sample
 * stacks the layers from back to front with Over: tile, pour, glass, ball. PaintAppIcon averages a
 * grid of samples for each pixel and turns the result into bytes. Since shapes are given as
 * fractions of the side, the same code serves every size.
 */
#include "apps/pourball/AppIcon.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pourball {

namespace {

struct Colour {
    float r = 0, g = 0, b = 0, a = 0;
};

// Paints over `under` with `over` (straight alpha).
Colour Over(Colour under, Colour over) {
    const float a = over.a + under.a * (1 - over.a);
    // Two fully transparent colours have no hue to mix, and the division below would be by zero.
    if (a <= 0) return {};
    auto mix = [&](float o, float u) { return (o * over.a + u * under.a * (1 - over.a)) / a; };
    return {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b), a};
}

bool InRoundedSquare(float x, float y, float margin, float radius) {
    // The corner circles have their centres at `lo` and `hi`: margin 0.04 and radius 0.2 give 0.24
    // and 0.76. Between them dx or dy is 0, so the radius test only cuts the corners.
    const float lo = margin + radius, hi = 1 - margin - radius;
    const float dx = std::max({lo - x, 0.0f, x - hi}), dy = std::max({lo - y, 0.0f, y - hi});
    return x >= margin && x <= 1 - margin && y >= margin && y <= 1 - margin && dx * dx + dy * dy <= radius * radius;
}

// Half the width of the glass at height y (y grows downwards), or a negative number outside its height.
float GlassHalfWidth(float y) {
    // The glass narrows evenly downwards: at y = 0.65, halfway, the half width is 0.18.
    constexpr float kTop = 0.46f, kBottom = 0.84f, kTopHalf = 0.21f, kBottomHalf = 0.15f;
    if (y < kTop || y > kBottom) return -1;
    return kTopHalf + (kBottomHalf - kTopHalf) * (y - kTop) / (kBottom - kTop);
}

// The colour of one sample point, x and y in 0..1 from the top left.
Colour Sample(float x, float y) {
    Colour c;
    if (InRoundedSquare(x, y, 0.04f, 0.2f)) c = {0.50f - 0.2f * y, 0.78f - 0.25f * y, 0.97f - 0.1f * y, 1};
    // The pour: a stream from the ball's side into the glass.
    if (std::abs(x - 0.5f) < 0.035f && y > 0.3f && y < 0.7f) c = Over(c, {1.0f, 0.72f, 0.25f, 1});
    // Painted after the pour, so the opaque drink from 0.62 down hides the stream's lower end at
    // 0.7.
    const float half = GlassHalfWidth(y);
    if (half >= 0) {
        const float inside = half - std::abs(x - 0.5f);
        if (inside >= 0) {
            const bool wall = inside < 0.03f || y > 0.81f;
            if (wall) c = Over(c, {0.96f, 0.98f, 1.0f, 0.95f});
            else if (y > 0.62f) c = Over(c, {1.0f, 0.62f, 0.18f, 1});
            else c = Over(c, {1, 1, 1, 0.25f});
        }
    }
    // The ball, lit from the upper left.
    const float bx = x - 0.5f, by = y - 0.25f, r = 0.16f;
    if (bx * bx + by * by <= r * r) {
        // The sphere's surface direction towards the viewer, 1 in the middle and 0 at the rim; the
        // max keeps rounding from putting a negative number under the root.
        const float nz = std::sqrt(std::max(0.0f, 1 - (bx * bx + by * by) / (r * r)));
        const float light = std::clamp(0.35f + 0.65f * (-0.45f * bx / r - 0.45f * by / r + 0.77f * nz), 0.0f, 1.0f);
        // A highlight centred 0.06 left of and above the ball's centre, fading to nothing 0.05
        // away from there.
        const float shine = std::pow(std::max(0.0f, 1 - std::hypot(bx + 0.06f, by + 0.06f) / 0.05f), 2.0f);
        c = Over(c, {std::min(1.0f, 0.95f * light + shine), std::min(1.0f, 0.28f * light + shine),
                     std::min(1.0f, 0.36f * light + shine), 1});
    }
    return c;
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

IconPixels PaintAppIcon(int size) {
    if (size < 1) throw std::invalid_argument("PaintAppIcon: size must be at least 1");
    constexpr int kSamples = 4;
    IconPixels icon{size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            // Average premultiplied colour, so edges against transparency keep their hue.
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit in the middle of their sub-cells, at 0.125, 0.375, 0.625 and
                    // 0.875 of the pixel.
                    const Colour c = Sample((static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples) / static_cast<float>(size),
                                            (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples) / static_cast<float>(size));
                    r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                }
            }
            uint8_t* out = &icon.rgba[(static_cast<size_t>(py) * size + px) * 4];
            const float n = kSamples * kSamples;
            // Dividing by the summed alpha undoes the premultiplying. With 8 of 16 samples opaque
            // red, r and a are both 8, so red is 255 while alpha is 8 / 16, stored as 128.
            out[0] = Byte(a > 0 ? r / a : 0);
            out[1] = Byte(a > 0 ? g / a : 0);
            out[2] = Byte(a > 0 ? b / a : 0);
            out[3] = Byte(a / n);
        }
    }
    return icon;
}

}  // namespace pourball
