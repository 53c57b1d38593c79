#include "engine/ui/SpritePainter.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Signed distance from p to a rectangle of half size `half` centred at the origin with rounded corners.
float RoundedBoxDistance(Vec2 p, Vec2 half, float radius) {
    const float qx = std::abs(p.x) - (half.x - radius);
    const float qy = std::abs(p.y) - (half.y - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a, ap = p - a;
    const float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
    return (ap - ab * t).Length();
}

// Coverage of a pixel whose centre lies `d` outside an edge (negative inside), over one pixel of blur.
float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// "Over" of straight (not premultiplied) colours.
Rgba Over(Rgba top, Rgba bottom) {
    const float a = top.a + bottom.a * (1 - top.a);
    if (a <= 0) return {0, 0, 0, 0};
    auto mix = [&](float t, float b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
    return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), a};
}

// The check mark's strokes, in fractions of its rectangle.
constexpr Vec2 kCheck[] = {{0.12f, 0.52f}, {0.40f, 0.22f}, {0.88f, 0.80f}};
constexpr float kCheckStroke = 0.16f;  // stroke width, fraction of the rectangle's smaller side

constexpr int kRays = 12;
constexpr float kRayShare = 0.4f;  // of each ray's turn, lit

Rect GlyphBox(const SpriteRecipe& r) {
    return {r.glyphRect.x * static_cast<float>(r.width), r.glyphRect.y * static_cast<float>(r.height),
            r.glyphRect.width * static_cast<float>(r.width), r.glyphRect.height * static_cast<float>(r.height)};
}

// How much of a pixel the rays light: inside a ray by its angle, fading from the middle to the rim.
float RaysCoverage(const SpriteRecipe& r, Vec2 p) {
    const Rect box = GlyphBox(r);
    const Vec2 v = p - box.center();
    const float reach = std::min(box.width, box.height) / 2, distance = v.Length();
    if (distance >= reach) return 0;
    const float period = 2 * 3.14159265f / kRays;
    const float turn = std::fmod(std::atan2(v.y, v.x) + 4 * 3.14159265f, period);
    const float fromAxis = std::abs(turn - period / 2);
    // The edge of the ray as a distance in pixels, for a smooth border.
    const float outside = distance * (fromAxis - kRayShare * period / 2);
    return Coverage(outside) * (1 - distance / reach);
}

float GlyphDistance(const SpriteRecipe& r, Vec2 p) {
    const Rect box = GlyphBox(r);
    auto at = [&](Vec2 f) { return Vec2{box.x + f.x * box.width, box.y + f.y * box.height}; };
    const float d = std::min(SegmentDistance(p, at(kCheck[0]), at(kCheck[1])),
                             SegmentDistance(p, at(kCheck[1]), at(kCheck[2])));
    return d - kCheckStroke * std::min(box.width, box.height) / 2;
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

Sprite PaintSprite(const SpriteRecipe& r) {
    Sprite sprite;
    sprite.width = r.width;
    sprite.height = r.height;
    sprite.pixels.resize(static_cast<size_t>(r.width) * static_cast<size_t>(r.height) * 4);
    const Vec2 half{static_cast<float>(r.width) / 2, static_cast<float>(r.height) / 2};
    const float radius = std::clamp(r.radius, 0.0f, std::min(half.x, half.y));
    // A glyph is drawn across the middle, so a sprite with one stretches as a whole.
    if (r.glyph == SpriteGlyph::None)
        sprite.corner = std::min(static_cast<int>(std::ceil(std::max(radius, r.borderWidth))), std::min(r.width, r.height) / 2);
    size_t i = 0;
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float edge = RoundedBoxDistance(p - half, half, radius);
            Rgba c = r.fill;
            if (r.borderWidth > 0) {
                c.a *= Coverage(edge + r.borderWidth);
                c = Over(c, r.border);
            }
            if (r.glyph != SpriteGlyph::None) {
                Rgba g = r.glyphColor;
                g.a *= r.glyph == SpriteGlyph::Check ? Coverage(GlyphDistance(r, p)) : RaysCoverage(r, p);
                c = Over(g, c);
            }
            c.a *= Coverage(edge);
            sprite.pixels[i++] = Byte(c.r);
            sprite.pixels[i++] = Byte(c.g);
            sprite.pixels[i++] = Byte(c.b);
            sprite.pixels[i++] = Byte(c.a);
        }
    }
    return sprite;
}

}  // namespace engine
