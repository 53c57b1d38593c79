#include "engine/ui/SpritePainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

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

// A convex polygon, its corners counter-clockwise: the largest signed distance to an edge's line, which
// is exact inside and near enough outside for one pixel of anti-aliasing.
template <size_t N> float ConvexDistance(Vec2 p, const std::array<Vec2, N>& corners) {
    float d = -1e9f;
    for (size_t k = 0; k < N; ++k) {
        const Vec2 a = corners[k], b = corners[(k + 1) % N], edge = b - a;
        const float length = edge.Length();
        d = std::max(d, ((p.x - a.x) * edge.y - (p.y - a.y) * edge.x) / length);
    }
    return d;
}

// Each shape in units of the glyph rectangle's smaller side `s`, from its lower left corner `o`.
float ShapeDistance(SpriteGlyph glyph, Vec2 p, Vec2 o, float s, Vec2 size) {
    auto at = [&](float x, float y) { return Vec2{o.x + x * s, o.y + y * s}; };
    auto capsule = [&](Vec2 a, Vec2 b, float radius) { return SegmentDistance(p, at(a.x, a.y), at(b.x, b.y)) - radius * s; };
    switch (glyph) {
    case SpriteGlyph::Check: {
        // The check follows its rectangle's own proportions.
        auto stretched = [&](Vec2 f) { return Vec2{o.x + f.x * size.x, o.y + f.y * size.y}; };
        return std::min(SegmentDistance(p, stretched(kCheck[0]), stretched(kCheck[1])),
                        SegmentDistance(p, stretched(kCheck[1]), stretched(kCheck[2]))) -
               kCheckStroke * s / 2;
    }
    case SpriteGlyph::Hand: {
        // A pointing hand: the index finger up, three fingers folded over the palm, the thumb aside.
        const float palm = RoundedBoxDistance(p - at(0.54f, 0.3f), Vec2{0.2f, 0.2f} * s, 0.09f * s);
        float d = std::min(palm, capsule({0.42f, 0.5f}, {0.42f, 0.9f}, 0.085f));
        d = std::min(d, capsule({0.56f, 0.44f}, {0.56f, 0.54f}, 0.08f));
        d = std::min(d, capsule({0.67f, 0.42f}, {0.67f, 0.5f}, 0.075f));
        d = std::min(d, capsule({0.77f, 0.38f}, {0.77f, 0.44f}, 0.065f));
        return std::min(d, capsule({0.34f, 0.26f}, {0.2f, 0.46f}, 0.075f));
    }
    case SpriteGlyph::Spikes: {
        float d = 1e9f;
        for (const auto& [x, top] : {std::pair{0.2f, 0.7f}, {0.5f, 0.9f}, {0.8f, 0.7f}})
            d = std::min(d, ConvexDistance(p, std::array{at(x - 0.15f, 0.1f), at(x + 0.15f, 0.1f), at(x, top)}));
        return d;
    }
    case SpriteGlyph::Diamond:
        return ConvexDistance(p, std::array{at(0.5f, 0.05f), at(0.95f, 0.5f), at(0.5f, 0.95f), at(0.05f, 0.5f)});
    case SpriteGlyph::Checker: {
        // Dark squares where column + row is odd, over the whole rectangle.
        const Vec2 cell = size * 0.25f;
        const float outside = RoundedBoxDistance(p - (o + size * 0.5f), size * 0.5f, 0);
        const float fx = (p.x - o.x) / cell.x, fy = (p.y - o.y) / cell.y;
        const float ix = std::floor(fx), iy = std::floor(fy);
        const float toEdge = std::min({(fx - ix) * cell.x, (1 - fx + ix) * cell.x, (fy - iy) * cell.y, (1 - fy + iy) * cell.y});
        const bool dark = (static_cast<int>(ix) + static_cast<int>(iy)) % 2 != 0;
        return std::max(outside, dark ? -toEdge : toEdge);
    }
    default: return 1e9f;
    }
}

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
    return ShapeDistance(r.glyph, p, {box.x, box.y}, std::min(box.width, box.height), {box.width, box.height});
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
                if (r.glyph == SpriteGlyph::Rays) {
                    Rgba g = r.glyphColor;
                    g.a *= RaysCoverage(r, p);
                    c = Over(g, c);
                } else {
                    const float d = GlyphDistance(r, p);
                    if (r.glyphOutlineWidth > 0) {
                        Rgba line = r.glyphOutline;
                        line.a *= Coverage(d - r.glyphOutlineWidth);
                        c = Over(line, c);
                    }
                    Rgba g = r.glyphColor;
                    g.a *= Coverage(d);
                    c = Over(g, c);
                }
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
