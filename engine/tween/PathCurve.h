#pragma once
// A smooth path through points (uniform Catmull-Rom), walked at an even speed: its length is measured at
// `resolution` samples per segment and progress is mapped to distance along it.
#include <vector>
#include "engine/core/Math.h"

namespace engine {

struct PathOptions {
    bool closed = false;  ///< join the last point back to the first, smoothly
    int resolution = 10;  ///< length samples per segment
};

class PathCurve {
public:
    PathCurve(std::vector<Vec3> points, const PathOptions& options);
    /// The point at fraction t of the path's length, t in [0, 1]; passes through every given point.
    Vec3 At(float t) const;
    float Length() const { return lengths.empty() ? 0.0f : lengths.back(); }

private:
    /// Point at parameter u in [0, 1] of segment i (from points[i] to the next).
    Vec3 Segment(size_t i, float u) const;
    size_t segmentCount() const;

    std::vector<Vec3> points;
    bool closed;
    int resolution;
    std::vector<float> lengths;  // path length at each sample, resolution per segment, first 0
};

}  // namespace engine
