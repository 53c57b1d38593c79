#pragma once

// Arithmetic shared by every rule that makes a new point. Sums always start from zero and add in
// list order, and means divide by the summed weights, so every path gives the same bits.

#include "meshx/Vec.h"

#include <cmath>

namespace meshx::detail {

inline Vec3 Add(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec2 Add(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec4 Add(Vec4 a, Vec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline Vec3 Scale(Vec3 a, float w) { return {w * a.x, w * a.y, w * a.z}; }
inline Vec2 Scale(Vec2 a, float w) { return {w * a.x, w * a.y}; }
inline Vec4 Scale(Vec4 a, float w) { return {w * a.x, w * a.y, w * a.z, w * a.w}; }
inline Vec3 Divide(Vec3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }
inline Vec2 Divide(Vec2 a, float d) { return {a.x / d, a.y / d}; }
inline Vec4 Divide(Vec4 a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }

/// Longer than 0.00001: divided by its length; anything else (NaN included) becomes zero.
inline Vec3 UnitLength(Vec3 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length > 0.00001f) return {v.x / length, v.y / length, v.z / length};
    return {};
}

}  // namespace meshx::detail
