#pragma once
#include "engine/core/Math.h"

namespace engine {

/// An axis-aligned rectangle: its lower-left corner and its size, in pixels (y up) or local units.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {xMax(), yMax()}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
    /// Half-open, so a rectangle of zero size contains nothing.
    bool Contains(Vec2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
    friend bool operator==(const Rect&, const Rect&) = default;
};

/// The bounds of `r` carried through `m` (a turned rectangle's box).
inline Rect TransformedBounds(const Mat4& m, const Rect& r) {
    const Vec3 corners[] = {{r.x, r.y, 0}, {r.xMax(), r.y, 0}, {r.x, r.yMax(), 0}, {r.xMax(), r.yMax(), 0}};
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vec3 c : corners) {
        const Vec3 p = m.MultiplyPoint(c);
        lo = {p.x < lo.x ? p.x : lo.x, p.y < lo.y ? p.y : lo.y};
        hi = {p.x > hi.x ? p.x : hi.x, p.y > hi.y ? p.y : hi.y};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine
