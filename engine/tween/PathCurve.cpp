/*
 * Turns a list of points into a smooth curve that can be walked by distance. The constructor
 * samples every segment and stores the running chord length; At searches that table for the wanted
 * distance and converts the result back into a segment and its local parameter. Between samples
 * the parameter is interpolated linearly, so even speed is approximate and improves with
 * resolution.
 */
#include "engine/tween/PathCurve.h"
#include <algorithm>

namespace engine {

PathCurve::PathCurve(std::vector<Vec3> pathPoints, const PathOptions& options)
    : points(std::move(pathPoints)), closed(options.closed), resolution(std::max(1, options.resolution)) {
    size_t samples = segmentCount() * static_cast<size_t>(resolution);
    lengths.reserve(samples + 1);
    lengths.push_back(0);
    Vec3 previous = points.empty() ? Vec3{} : points.front();
    for (size_t k = 1; k <= samples; ++k) {
        size_t r = static_cast<size_t>(resolution);
        // With resolution 10, k = 10 is segment 0 at u = 1, and k = 11 is segment 1 at u = 0.1.
        Vec3 p = Segment((k - 1) / r, static_cast<float>((k - 1) % r + 1) / static_cast<float>(resolution));
        lengths.push_back(lengths.back() + Vec3::Distance(previous, p));
        previous = p;
    }
}

size_t PathCurve::segmentCount() const {
    if (points.size() < 2) return 0;
    return closed ? points.size() : points.size() - 1;
}

Vec3 PathCurve::Segment(size_t i, float u) const {
    size_t n = points.size();
    auto at = [&](long k) -> Vec3 {
        // Adding n keeps the remainder non-negative: with four points, k = -1 gives index 3.
        if (closed) return points[static_cast<size_t>((k % static_cast<long>(n) + static_cast<long>(n)) % static_cast<long>(n))];
        // Open ends continue in a straight line, so the curve leaves and meets them without a kink.
        if (k < 0) return points[0] * 2 - points[1];
        if (k >= static_cast<long>(n)) return points[n - 1] * 2 - points[n - 2];
        return points[static_cast<size_t>(k)];
    };
    long k = static_cast<long>(i);
    Vec3 p0 = at(k - 1), p1 = at(k), p2 = at(k + 1), p3 = at(k + 2);
    float u2 = u * u, u3 = u2 * u;
    return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 + (p1 * 3 - p0 - p2 * 3 + p3) * u3) * 0.5f;
}

Vec3 PathCurve::At(float t) const {
    if (points.empty()) return {};
    if (segmentCount() == 0) return points.front();
    float target = std::clamp(t, 0.0f, 1.0f) * Length();
    // First sample at or beyond the distance; the step before it holds the point.
    auto it = std::lower_bound(lengths.begin() + 1, lengths.end() - 1, target);
    // The search range skips the first and last entries, so k is at least 1 and falls back to the
    // last sample.
    size_t k = static_cast<size_t>(it - lengths.begin());
    float span = lengths[k] - lengths[k - 1];
    // Coincident points give a zero span, which must not be divided by.
    float frac = span > 0 ? (target - lengths[k - 1]) / span : 1.0f;
    float sample = static_cast<float>(k - 1) + frac;
    float res = static_cast<float>(resolution);
    // At t = 1 with two segments of 10 samples, sample / res is 2; the cap selects segment 1 with
    // u = 1.
    size_t segment = std::min(static_cast<size_t>(sample / res), segmentCount() - 1);
    return Segment(segment, sample / res - static_cast<float>(segment));
}

}  // namespace engine
