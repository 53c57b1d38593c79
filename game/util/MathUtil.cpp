/*
 * Computes points on the unit circle and cells of a square spiral directly, without walking the
 * earlier cells.
 */
#include "game/util/MathUtil.h"
#include <cmath>

namespace game {

engine::Vec2 MathUtil::AngularPos(float angle) {
    float r = angle * 0.017453292f;
    return {std::cos(r), std::sin(r)};
}

// Single precision throughout, as the positions have always been worked out.
engine::Vec2 MathUtil::SpiralPos(int i) {
    if (i == -1) return {0, 0};
    float n = static_cast<float>(i + 1);
    // The ring k follows from n, and the 4k(k - 1) cells of the inner rings are then taken off.
    // For i = 2: n = 3, k = 1, m = 3, side = 1, t = 1, which gives (1, 0).
    float k = std::floor((std::sqrt(n) - 1) * 0.5f) + 1;
    float m = std::fmod(n - 8 * k * (k - 1) * 0.5f, 8 * k);
    float side = std::floor(m / (2 * k));
    float t = std::fmod(m, 2 * k);
    if (side == 0) return {m - k, -k};
    if (side == 1) return {k, t - k};
    if (side == 2) return {k - t, k};
    return {-k, k - t};
}

}  // namespace game
