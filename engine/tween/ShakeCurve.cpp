/*
 * Draws random waypoints in the constructor and blends between neighbours when sampled, so At uses
 * no randomness.
 */
#include "engine/tween/ShakeCurve.h"
#include <algorithm>
#include <cmath>
#include "engine/core/Random.h"

namespace engine {
namespace {

Vec3 RandomDirection(Random& random) {
    Vec3 v{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
    Vec3 unit = v.Normalized();
    // A draw that gives no direction falls back to the x axis, so callers never get a zero vector.
    return unit == Vec3{} ? Vec3{1, 0, 0} : unit;
}

}  // namespace

ShakeCurve::ShakeCurve(float duration, const ShakeOptions& options, Random& random) {
    int shakes = std::max(1, static_cast<int>(std::lround(static_cast<float>(options.vibrato) * duration)));
    float stray = std::clamp(options.randomness, 0.0f, 180.0f) / 180.0f;
    points.reserve(static_cast<size_t>(shakes) + 2);
    points.push_back({});
    Vec3 direction = RandomDirection(random);
    for (int i = 0; i < shakes; ++i) {
        // With 5 shakes the factors run 1, 0.8, 0.6, 0.4, 0.2, and the closing zero point finishes
        // the fade.
        float fade = options.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(shakes) : 1.0f;
        points.push_back(direction * (options.strength * fade));
        // Swing back across the centre, bent away from the straight line by up to `randomness`.
        Vec3 back = -direction + RandomDirection(random) * (2 * stray);
        direction = back.Normalized() == Vec3{} ? -direction : back.Normalized();
    }
    points.push_back({});
}

Vec3 ShakeCurve::At(float t) const {
    float steps = static_cast<float>(points.size() - 1);
    float at = std::clamp(t, 0.0f, 1.0f) * steps;
    // At t = 1 `at` equals the step count; the cap keeps i + 1 inside the list and blends the last
    // segment at 1.
    size_t i = std::min(static_cast<size_t>(at), points.size() - 2);
    return Vec3::Lerp(points[i], points[i + 1], at - static_cast<float>(i));
}

}  // namespace engine
