#pragma once
// How tweened values are blended between start and end, snapped to whole numbers, and offset.
#include <cmath>
#include "engine/core/Math.h"

namespace engine {

inline float Mix(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 Mix(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline Vec3 Mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Rgba Mix(Rgba a, Rgba b, float t) { return Rgba::Lerp(a, b, t); }
/// Counters show whole numbers: the blend is rounded to the nearest.
inline int Mix(int a, int b, float t) {
    return static_cast<int>(std::lround(a + static_cast<double>(b - a) * t));
}

/// Euler angles in degrees, each axis turning the short way round.
inline Vec3 MixAnglesShortest(Vec3 a, Vec3 b, float t) {
    auto shortest = [](float from, float to) { return std::remainder(to - from, 360.0f); };
    return {a.x + shortest(a.x, b.x) * t, a.y + shortest(a.y, b.y) * t, a.z + shortest(a.z, b.z) * t};
}

inline float Snap(float v) { return std::round(v); }
inline Vec2 Snap(Vec2 v) { return {std::round(v.x), std::round(v.y)}; }
inline Vec3 Snap(Vec3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }
inline int Snap(int v) { return v; }

inline float Offset(float a, float b) { return a + b; }
inline Vec2 Offset(Vec2 a, Vec2 b) { return a + b; }
inline Vec3 Offset(Vec3 a, Vec3 b) { return a + b; }
inline Rgba Offset(Rgba a, Rgba b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline int Offset(int a, int b) { return a + b; }

}  // namespace engine
